// Runs a program refused what a default container refuses it: switching address randomisation
// off (personality() with anything but a query or the few plain personalities a container
// allows: Linux, 32-bit Linux, and either with the old kernel version in uname) and new
// namespaces (unshare(), clone() with a namespace flag). Both are refused with EPERM, as the
// default seccomp profile of Docker and Podman does; clone3() reports ENOSYS, as there, so the C
// library falls back to clone(), whose flags can be checked.
//
//   as_in_container PROGRAM [ARGS...]
//
// Built without the sanitizers: it must start on a machine where sanitized programs cannot.
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/personality.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#if defined(__x86_64__)
#define OXIL_AUDIT_ARCH AUDIT_ARCH_X86_64
#elif defined(__aarch64__)
#define OXIL_AUDIT_ARCH AUDIT_ARCH_AARCH64
#else
#error "as_in_container knows the system call numbers of x86_64 and aarch64 only"
#endif

#ifndef __NR_clone3
#define __NR_clone3 435
#endif

namespace
{
constexpr unsigned int queryPersonality = 0xffffffffu;
constexpr unsigned int namespaceFlags = CLONE_NEWNS | CLONE_NEWCGROUP | CLONE_NEWUTS | CLONE_NEWIPC
                                        | CLONE_NEWUSER | CLONE_NEWPID | CLONE_NEWNET;

constexpr unsigned int refuse (int error) { return SECCOMP_RET_ERRNO | (static_cast<unsigned int> (error) & SECCOMP_RET_DATA); }

bool installFilter()
{
    sock_filter program[] = {
        BPF_STMT (BPF_LD | BPF_W | BPF_ABS, offsetof (seccomp_data, arch)),
        BPF_JUMP (BPF_JMP | BPF_JEQ | BPF_K, OXIL_AUDIT_ARCH, 1, 0),
        BPF_STMT (BPF_RET | BPF_K, SECCOMP_RET_ALLOW),

        BPF_STMT (BPF_LD | BPF_W | BPF_ABS, offsetof (seccomp_data, nr)),
        BPF_JUMP (BPF_JMP | BPF_JEQ | BPF_K, __NR_personality, 0, 8),
        BPF_STMT (BPF_LD | BPF_W | BPF_ABS, offsetof (seccomp_data, args[0])),
        BPF_JUMP (BPF_JMP | BPF_JEQ | BPF_K, queryPersonality, 4, 0),
        BPF_JUMP (BPF_JMP | BPF_JEQ | BPF_K, PER_LINUX, 3, 0),
        BPF_JUMP (BPF_JMP | BPF_JEQ | BPF_K, PER_LINUX32, 2, 0),
        BPF_JUMP (BPF_JMP | BPF_JEQ | BPF_K, UNAME26, 1, 0),
        BPF_JUMP (BPF_JMP | BPF_JEQ | BPF_K, PER_LINUX32 | UNAME26, 0, 1),
        BPF_STMT (BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT (BPF_RET | BPF_K, refuse (EPERM)),

        BPF_JUMP (BPF_JMP | BPF_JEQ | BPF_K, __NR_unshare, 0, 1),
        BPF_STMT (BPF_RET | BPF_K, refuse (EPERM)),

        BPF_JUMP (BPF_JMP | BPF_JEQ | BPF_K, __NR_clone3, 0, 1),
        BPF_STMT (BPF_RET | BPF_K, refuse (ENOSYS)),

        BPF_JUMP (BPF_JMP | BPF_JEQ | BPF_K, __NR_clone, 0, 3),
        BPF_STMT (BPF_LD | BPF_W | BPF_ABS, offsetof (seccomp_data, args[0])),
        BPF_JUMP (BPF_JMP | BPF_JSET | BPF_K, namespaceFlags, 0, 1),
        BPF_STMT (BPF_RET | BPF_K, refuse (EPERM)),

        BPF_STMT (BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog filter { static_cast<unsigned short> (sizeof (program) / sizeof (program[0])), program };

    // A filter needs no privilege once the process can gain none (no set-user-ID programs).
    if (prctl (PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return false;
    return prctl (PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: %s PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    if (! installFilter())
    {
        std::fprintf (stderr, "as_in_container: cannot install the filter: %s\n", std::strerror (errno));
        return 1;
    }
    execvp (argv[1], argv + 1);
    std::fprintf (stderr, "as_in_container: cannot run %s: %s\n", argv[1], std::strerror (errno));
    return 127;
}
