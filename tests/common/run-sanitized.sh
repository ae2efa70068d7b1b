#!/usr/bin/env bash
# Runs one program built with the sanitizers, with address-space randomisation switched off where
# the machine allows it.
#
#   run-sanitized.sh PROGRAM [ARGS...]
#   run-sanitized.sh --check    exits 0 when sanitized programs can run on this machine; otherwise
#                               says why and what to do, and exits 1
#
# The AddressSanitizer and ThreadSanitizer of GCC 12 put their shadow memory at fixed addresses
# and allow for memory mappings randomised with at most 28 bits. A kernel that randomises with
# more (vm.mmap_rnd_bits = 32 on Ubuntu 24.04's kernels, and in every container on such a host)
# places the program or its libraries where the shadow must go, and the program crashes as it
# starts. With randomisation off for the process (setarch -R; everything it starts inherits it)
# the layout is the plain one they expect, on any kernel. A container may refuse that: where the
# kernel also randomises too much, nothing can make the sanitizers run, and this says so.
#
# OXIL_MMAP_RND_BITS_FILE names another file to read the kernel's setting from (for this
# script's own test).
set -u

sanitizerRandomBits=28
bitsFile="${OXIL_MMAP_RND_BITS_FILE:-/proc/sys/vm/mmap_rnd_bits}"

randomBits() {
    local bits
    bits="$(cat "$bitsFile" 2> /dev/null)"
    [[ "$bits" =~ ^[0-9]+$ ]] && echo "$bits"
}

# setarch -R switches randomisation off for what it runs; its own message when refused.
refusal=""
canSwitchOff() {
    refusal="$(setarch "$(uname -m)" -R true 2>&1)" && return 0
    [ -n "$refusal" ] || refusal="setarch -R failed"
    return 1
}

tooManyBits() {
    local bits
    bits="$(randomBits)"
    [ -n "$bits" ] && [ "$bits" -gt "$sanitizerRandomBits" ]
}

explain() {
    local compiler
    compiler="$(${CXX:-g++} -dumpfullversion 2> /dev/null)"
    cat >&2 << EOF
Sanitized programs cannot run on this machine as it is set up.
  The kernel randomises memory mappings with vm.mmap_rnd_bits = $(randomBits). The AddressSanitizer
  and ThreadSanitizer of this compiler${compiler:+ (g++ $compiler)} allow for at most $sanitizerRandomBits: under more,
  sanitized programs crash as they start. They do run with address randomisation switched off
  for the program, but this machine refuses that (as a container does by default):
    $refusal
  Fix, on the host: sudo sysctl vm.mmap_rnd_bits=$sanitizerRandomBits
  Or run the tests without the sanitizers: OXIL_TEST_SANITIZERS=off scripts/test.sh
EOF
}

if [ "$#" -eq 0 ]; then
    echo "usage: $0 PROGRAM [ARGS...] | --check" >&2
    exit 2
fi

if [ "$1" = "--check" ]; then
    if tooManyBits && ! canSwitchOff; then
        explain
        exit 1
    fi
    exit 0
fi

if canSwitchOff; then
    exec setarch "$(uname -m)" -R "$@"
fi
if tooManyBits; then
    explain
fi
exec "$@"
