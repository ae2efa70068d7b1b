/*
 * Tests the UI settings record and its file on disk. The first group checks UiSettings alone:
 * sanitised() clamps or defaults each field, getEffectiveTextScale() derives the text scale, and
 * fromStored() range-checks doubles before narrowing them to floats. The SettingsFileTest fixture
 * gives each test a JUCE runtime and a ScopedTestHome, then checks that an OxilAudioProcessor
 * reads the file when it is built and writes it only when setUiSettings is asked to persist.
 * Damaged text, a file where the folder belongs, a folder, a pipe or a link in the file's place
 * all give in-memory settings and leave the thing on disk untouched; PipeGuard stops a blocked
 * pipe open from hanging the run.
 */
#include "FileSystemSupport.h"
#include "PluginProcessor.h"
#include "SettingsFile.h"
#include "TestHome.h"
#include "UiSettingsTestSupport.h"
#include "UiSettings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>

#if ! JUCE_WINDOWS
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace
{
    // Non-finite inputs. Each one must be replaced by the field's default, not clamped to the
    // nearest bound.
    constexpr float infinity = std::numeric_limits<float>::infinity();
    constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
}

TEST (UiSettingsRecord, SanitisedBringsEveryFieldIntoRange)
{
    // The rows show the rules: a non-finite size becomes 0.85 and a non-finite text scale becomes
    // 1.0. Size is clamped to 0.65..1.5 (0.5 gives 0.65, 2.0 gives 1.5) and text to 0.9..1.5 (0.5
    // gives 0.9, 3.0 gives 1.5). The link flag passes through unchanged.
    struct Case { float size, text; bool link; float expectedSize, expectedText; };
    const Case cases[] = {
        { 0.85f, 1.0f, true,  0.85f, 1.0f },
        { notANumber,   1.2f, true,  0.85f, 1.2f },
        { infinity,   1.2f, false, 0.85f, 1.2f },
        { -infinity,  1.2f, true,  0.85f, 1.2f },
        { 0.5f,  0.5f, true,  0.65f, 0.9f },
        { 2.0f,  3.0f, false, 1.5f,  1.5f },
        { 1.0f,  notANumber,  true,  1.0f,  1.0f },
        { 1.0f,  -infinity, true,  1.0f,  1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.size) + " " + juce::String (c.text));
        const auto original = makeUiSettings (c.size, c.text, c.link);
        expectSettings (original.sanitised(), c.expectedSize, c.expectedText, c.link);

        // The record itself is left alone.
        EXPECT_EQ (std::isnan (original.uiSize), std::isnan (c.size));
    }
}

TEST (UiSettingsRecord, EffectiveTextScaleFollowsTheWindowWhenLinked)
{
    // When linked, the text field is ignored and the scale falls as size rises, clamped to
    // 0.8..1.7. Sizes 0.65 and 1.15 sit at the two clamps, so text 1.5 or 0.9 changes nothing.
    // When unlinked, the sanitised text comes back, so 3.0 gives 1.5. NaN for both fields acts as
    // size 0.85.
    struct Case { float size, text; bool link; float expected, tolerance; };
    const Case cases[] = {
        { 0.85f, 1.0f, true,  1.297f, 0.005f },
        { 1.0f,  1.0f, true,  1.0f,   1.0e-6f },
        { 0.75f, 1.0f, true,  1.584f, 0.005f },
        { 0.65f, 1.0f, true,  1.7f,   1.0e-6f }, // clamped
        { 1.15f, 1.0f, true,  0.8f,   1.0e-6f }, // clamped
        { 1.5f,  1.0f, true,  0.8f,   1.0e-6f },
        { 0.65f, 1.5f, true,  1.7f,   1.0e-6f },
        { 1.5f,  0.9f, true,  0.8f,   1.0e-6f },
        { 0.65f, 1.3f, false, 1.3f,   1.0e-6f }, // unlinked: the sanitised text scale
        { 1.5f,  3.0f, false, 1.5f,   1.0e-6f },
        { notANumber,   notANumber,  true,  1.297f, 0.005f },  // sanitised first
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.size) + " " + juce::String (c.text) + (c.link ? " linked" : " unlinked"));
        // The looser 0.005 tolerance covers the rows whose expected value is rounded; clamped and
        // exact rows use 1e-6.
        EXPECT_NEAR (makeUiSettings (c.size, c.text, c.link).getEffectiveTextScale(), c.expected, c.tolerance);
    }
}

TEST (UiSettingsRecord, StoredDoublesAreCheckedBeforeNarrowing)
{
    // 1e300 is finite as a double but beyond float range, so it is clamped to 1.5 (and -1e300 to
    // 0.9) rather than overflowing to infinity and falling back to the default. NaN and infinity
    // still give the defaults 0.85 and 1.0.
    struct Case { double size, text; float expectedSize, expectedText; };
    const Case cases[] = {
        { 1.0e300, -1.0e300, 1.5f, 0.9f },
        { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 0.85f, 1.0f },
        { 9.0, 0.0, 1.5f, 0.9f },
        { 0.7, 1.25, 0.7f, 1.25f },
    };

    for (const auto& c : cases)
        expectSettings (UiSettings::fromStored (c.size, c.text, false), c.expectedSize, c.expectedText, false);
}

//==============================================================================
class SettingsFileTest : public ::testing::Test
{
protected:
    // Taken from the test home; LivesInThePerUserApplicationDataFolder checks that it agrees with
    // the production lookup.
    juce::File settingsFile() const { return home.getSettingsFile(); }

    // An ASSERT inside a helper ends only the helper on failure, so a failed write lets the
    // calling test run on.
    void writeSettingsFile (const juce::String& content) const
    {
        ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (settingsFile().replaceWithText (content));
    }

    // The values are raw strings, so a test can store words, overflowing exponents or "nan" where
    // a number belongs.
    static juce::String propertiesXml (const juce::String& size, const juce::String& text, const juce::String& link)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
               "  <VALUE name=\"uiSize\" val=\"" + size + "\"/>\n"
               "  <VALUE name=\"uiText\" val=\"" + text + "\"/>\n"
               "  <VALUE name=\"uiReverseLink\" val=\"" + link + "\"/>\n"
               "</PROPERTIES>\n";
    }

    juce::ScopedJuceInitialiser_GUI juceRuntime;
    ScopedTestHome home;
};

TEST_F (SettingsFileTest, LivesInThePerUserApplicationDataFolder)
{
    EXPECT_EQ (oxilSettingsFileLocation(), settingsFile());
}

TEST_F (SettingsFileTest, NoFileGivesTheDefaultsAndCreatesNothing)
{
    OxilAudioProcessor processor;
    expectSettings (processor.getUiSettings(), 0.85f, 1.0f, true);
    EXPECT_FALSE (settingsFile().exists());
}

TEST_F (SettingsFileTest, SavedSettingsOpenTheNextInstance)
{
    {
        OxilAudioProcessor first;
        first.setUiSettings (makeUiSettings (2.0f, 1.25f, false), true);
        // 2.0 was clamped to 1.5 before being kept, and the stored file holds 1.5 too.
        expectSettings (first.getUiSettings(), 1.5f, 1.25f, false); // sanitised before it is kept
    }

    ASSERT_TRUE (settingsFile().existsAsFile());
    const auto stored = openOxilSettingsFile();
    EXPECT_EQ (stored->getAllProperties().size(), 3);
    EXPECT_DOUBLE_EQ (stored->getDoubleValue ("uiSize"), 1.5);

    OxilAudioProcessor second;
    expectSettings (second.getUiSettings(), 1.5f, 1.25f, false);
}

TEST_F (SettingsFileTest, SettingsKeptWithoutSaveLeaveTheFileAlone)
{
    // The stored link "1" reads back as true.
    writeSettingsFile (propertiesXml ("0.7", "1.1", "1"));
    const auto before = settingsFile().loadFileAsString();

    OxilAudioProcessor processor;
    expectSettings (processor.getUiSettings(), 0.7f, 1.1f, true);

    // false means keep in memory only. The file's bytes stay the same, so the next instance still
    // reads 0.7, 1.1, true.
    processor.setUiSettings (makeUiSettings (1.2f, 1.4f, false), false);
    expectSettings (processor.getUiSettings(), 1.2f, 1.4f, false);
    EXPECT_EQ (settingsFile().loadFileAsString(), before);

    OxilAudioProcessor next;
    expectSettings (next.getUiSettings(), 0.7f, 1.1f, true);
}

TEST_F (SettingsFileTest, DamagedFilesLoadSafeValues)
{
    // Text that is not a finite number gives the default; a finite number is limited to the range.
    struct Case { const char* label; juce::String content; float size, text; bool link; };
    // "words" shows that a non-numeric link reads as false, while non-numeric sizes take defaults.
    // "1.2 times" is rejected whole, not read as 1.2. 1e999 overflows even a double, so it takes
    // the default, but 1e-99999999999 is finite and is clamped up to 0.65. Unreadable files keep
    // the default link, true.
    const Case cases[] = {
        { "not xml",          "\x01\x02 this is not a settings file <<<",       0.85f, 1.0f,  true },
        { "empty",            "",                                                0.85f, 1.0f,  true },
        { "other root",       "<OXIL_STATE uiSize=\"1.2\"/>",                    0.85f, 1.0f,  true },
        { "too large",        propertiesXml ("9", "9", "0"),                     1.5f,  1.5f,  false },
        { "words",            propertiesXml ("banana", "apple", "pear"),         0.85f, 1.0f,  false },
        { "number and words", propertiesXml ("1.2 times", "1.1", "1"),           0.85f, 1.1f,  true },
        { "beyond float",     propertiesXml ("1e300", "-1e300", "1"),            1.5f,  0.9f,  true },
        { "beyond double",    propertiesXml ("1e999", "-1e999", "1"),            0.85f, 1.0f,  true },
        { "huge exponent",    propertiesXml ("1e99999999999", "-1e99999999999", "1"), 0.85f, 1.0f, true },
        { "tiny exponent",    propertiesXml ("1e-99999999999", "1.3", "1"),     0.65f, 1.3f,  true },
        { "not a number",     propertiesXml ("nan", "inf", "1"),                 0.85f, 1.0f,  true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // Each round overwrites the same file and builds a fresh processor, so no state carries
        // over between cases.
        writeSettingsFile (c.content);
        OxilAudioProcessor processor;
        expectSettings (processor.getUiSettings(), c.size, c.text, c.link);
    }
}

TEST_F (SettingsFileTest, AnUnwritableFileNeverStopsTheProcessor)
{
    // A plain file where the settings folder should be: the folder cannot be made.
    const auto blocker = settingsFile().getParentDirectory();
    // The parent of the settings folder is made first, then a plain file takes the settings
    // folder's name, so the folder cannot be created.
    ASSERT_TRUE (blocker.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (blocker.replaceWithText ("in the way"));

    OxilAudioProcessor processor;
    expectSettings (processor.getUiSettings(), 0.85f, 1.0f, true);

    // Persisting fails quietly: the new values are still kept in memory, and no file appears.
    processor.setUiSettings (makeUiSettings (1.1f, 1.2f, false), true);
    expectSettings (processor.getUiSettings(), 1.1f, 1.2f, false);
    EXPECT_FALSE (settingsFile().exists());

    // A folder where the file should be.
    ASSERT_TRUE (blocker.deleteFile());
    // With the blocker gone, a folder now sits at the file's own path; reading it gives defaults
    // and saving still keeps the values in memory.
    ASSERT_TRUE (settingsFile().createDirectory().wasOk());
    OxilAudioProcessor second;
    expectSettings (second.getUiSettings(), 0.85f, 1.0f, true);
    second.setUiSettings (makeUiSettings (0.7f, 1.0f, true), true);
    expectSettings (second.getUiSettings(), 0.7f, 1.0f, true);
}

//==============================================================================
#if ! JUCE_WINDOWS
namespace
{
    // Guards a test against blocking forever on a named pipe: if the test has not
    // finished after a few seconds, something is waiting to read the pipe, so the
    // guard keeps opening and closing it for writing, which gives that reader an
    // end of file. finish() says whether it had to.
    class PipeGuard
    {
    public:
        // The thread is declared last, so path, mutex, wake and the flags are built before run()
        // starts using them.
        explicit PipeGuard (const juce::File& pipe)
            : path (pipe.getFullPathName().toStdString()),
              thread ([this] { run(); })
        {
        }

        // Joining here also covers a test that leaves early through a failed ASSERT.
        ~PipeGuard() { finish(); }

        // Setting done under the lock and then notifying wakes run() whether it is in its first
        // wait or its polling loop. A second call finds the thread already joined and just returns
        // released.
        bool finish()
        {
            {
                const std::lock_guard<std::mutex> lock (mutex);
                done = true;
            }
            wake.notify_all();

            if (thread.joinable())
                thread.join();

            return released;
        }

    private:
        void run()
        {
            std::unique_lock<std::mutex> lock (mutex);

            // For the first 10 seconds nothing is done; if the test finishes sooner, the guard
            // exits without ever touching the pipe.
            if (wake.wait_for (lock, std::chrono::seconds (10), [this] { return done; }))
                return;

            while (! done)
            {
                // A non-blocking write open of a FIFO succeeds only when some reader has it open.
                // Success therefore proves something was waiting, and closing it gives that reader
                // end of file.
                const int fd = ::open (path.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                {
                    ::close (fd);
                    released = true;
                }
                // Retries every 20 ms until finish() is called. wait_for drops the lock while
                // waiting, so finish() can set done.
                wake.wait_for (lock, std::chrono::milliseconds (20), [this] { return done; });
            }
        }

        std::string path;
        std::mutex mutex;
        std::condition_variable wake;
        bool done = false;
        // Written by the guard thread and read by finish().
        std::atomic<bool> released { false };
        std::thread thread;
    };

    // lstat does not follow links, so this is true only when the path itself is a FIFO.
    bool isPipe (const juce::File& file)
    {
        struct stat info {};
        return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISFIFO (info.st_mode);
    }
}
#endif

TEST_F (SettingsFileTest, APipeInPlaceOfTheFileNeverBlocksTheProcessor)
{
   #if JUCE_WINDOWS
    GTEST_SKIP() << "Windows has no named pipes in the file system (they live under \\\\.\\pipe\\)";
   #else
    ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory().wasOk());
    ASSERT_EQ (::mkfifo (settingsFile().getFullPathName().toRawUTF8(), 0600), 0);

    // The guard starts before the processor, so a blocking open during construction or during the
    // save is released after 10 seconds rather than hanging the test.
    PipeGuard guard (settingsFile());
    {
        OxilAudioProcessor processor;
        expectSettings (processor.getUiSettings(), 0.85f, 1.0f, true);

        processor.setUiSettings (makeUiSettings (1.1f, 1.2f, false), true);
        expectSettings (processor.getUiSettings(), 1.1f, 1.2f, false); // kept in memory
    }
    // false means no reader was ever found, so the processor never sat waiting on the pipe.
    EXPECT_FALSE (guard.finish()) << "the processor waited on the pipe";
    EXPECT_TRUE (isPipe (settingsFile())) << "the pipe was replaced";
   #endif
}

TEST_F (SettingsFileTest, ALinkInPlaceOfTheFileIsNeitherReadNorWritten)
{
    // A link to a valid settings file elsewhere, and a link to a pipe where there are pipes.
    const auto elsewhere = home.getFolder().getChildFile ("elsewhere.settings");
    // If the processor followed the link, it would read 0.7, 1.4, false instead of the defaults
    // checked below.
    ASSERT_TRUE (elsewhere.replaceWithText (propertiesXml ("0.7", "1.4", "0")));
   #if JUCE_WINDOWS
    const juce::File targets[] = { elsewhere };
   #else
    const auto pipe = home.getFolder().getChildFile ("pipe");
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    const juce::File targets[] = { elsewhere, pipe };
   #endif
    ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory().wasOk());

    for (const auto& target : targets)
    {
        SCOPED_TRACE (target.getFileName());
        // Removes the previous round's link; on the first round nothing exists, so the result is
        // ignored.
        settingsFile().deleteFile();
        REQUIRE_SYMBOLIC_LINK (makeSymbolicLink (target, settingsFile()));
        // Captured before each round, so a save written through the link would show up as changed
        // text.
        const auto before = elsewhere.loadFileAsString();

       #if ! JUCE_WINDOWS
        PipeGuard guard (pipe);
       #endif
        {
            OxilAudioProcessor processor;
            expectSettings (processor.getUiSettings(), 0.85f, 1.0f, true);
            processor.setUiSettings (makeUiSettings (1.1f, 1.2f, false), true);
        }
       #if ! JUCE_WINDOWS
        EXPECT_FALSE (guard.finish()) << "the processor waited on the pipe";
       #endif

        // The save neither replaced the link with a regular file nor wrote to the file it points
        // at.
        EXPECT_TRUE (settingsFile().isSymbolicLink());
        EXPECT_EQ (elsewhere.loadFileAsString(), before);
       #if ! JUCE_WINDOWS
        EXPECT_TRUE (isPipe (pipe));
       #endif
    }
}
