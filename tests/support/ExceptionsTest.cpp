/*
 * Pins down how the exception types hold a message, a wrapped exception and a file, and which of
 * them write to the Debugging log as they are built. Wrapping takes a copy, and a wrapper that
 * holds one reads and writes the message through that copy, which most of the checks on texts rest
 * on. The log is state shared by the whole process, so the fixture clears it around each test and
 * the tests can compare its full contents.
 */
#include "support/Exceptions.h"

#include <gtest/gtest.h>

#include "platform/FileItem.h"
#include "support/Debugging.h"

namespace verbarium {
namespace {

// Resetting before a test lets it expect exact counts, and resetting after it keeps the errors it
// recorded on purpose from showing up in whatever runs next in the same process.
class ExceptionsTest : public ::testing::Test {
  protected:
    void SetUp() override { Debugging::ResetForTesting(); }
    void TearDown() override { Debugging::ResetForTesting(); }
};

TEST_F(ExceptionsTest, ReRaisedFromNilUsesItsOwnMessage) {
    ReRaisedException e(nullptr);
    EXPECT_EQ(e.OrigExc, nullptr);
    // With nothing wrapped there is no other text to fall back on, so the message starts out empty
    // and SetMessage has to write the exception's own one.
    EXPECT_EQ(e.Message(), "");
    e.SetMessage("own");
    EXPECT_EQ(e.Message(), "own");
    EXPECT_EQ(e.OwnMessage(), "own");
    EXPECT_STREQ(e.what(), "own");
}

TEST_F(ExceptionsTest, ReRaisedRoutesItsMessageToTheWrappedException) {
    auto file = FileItem::FromPath("/tmp/Localizable.strings");
    const CustomException custom("Syntax error at pos 3: x", file, false);
    ReRaisedException e(&custom);
    ASSERT_NE(e.OrigExc, nullptr);
    EXPECT_STREQ(e.OrigExc->TypeName(), "CustomException");
    EXPECT_EQ(e.Message(), "Syntax error at pos 3: x");
    // The custom exception's file lives in its own property, not in the inherited one.
    EXPECT_EQ(e.File, nullptr);
    e.SetMessage("changed");
    // The new text lands in the wrapped copy. The wrapper's own message keeps the text it took at
    // construction, which is why the two differ from here on.
    EXPECT_EQ(e.OrigExc->Message(), "changed");
    EXPECT_EQ(e.OwnMessage(), "Syntax error at pos 3: x");    // never both
    EXPECT_EQ(custom.Message(), "Syntax error at pos 3: x");  // the original is a copy

    // A wrapped ReRaisedException gives its own message and its file.
    ReRaisedException inner(nullptr);
    inner.SetMessage("inner");
    // Number and file are set on the inner exception before it is wrapped, because the outer one
    // takes its copy at construction and would miss later changes.
    inner.SetErrorNumber(-43);
    inner.File = file;
    ReRaisedException outer(&inner);
    EXPECT_EQ(outer.ErrorNumber(), -43);
    EXPECT_EQ(outer.File, file);
    EXPECT_EQ(outer.Message(), "inner");
}

TEST_F(ExceptionsTest, CustomExceptionKeepsItsFileApartAndLogsNothing) {
    auto file = FileItem::FromPath("/tmp/a.strings");
    const CustomException e("File is not a valid text file or has unsupported encoding", file,
                            false);
    EXPECT_EQ(e.File, file);
    // CustomException declares a File that hides the inherited member of the same name, so the
    // static type decides which is read: e.File gives the first, the cast to the base gives the
    // second.
    EXPECT_EQ(static_cast<const ReRaisedException&>(e).File, nullptr);
    EXPECT_FALSE(e.NeedsStacktrace);
    EXPECT_EQ(e.OrigExc, nullptr);
    EXPECT_TRUE(Debugging::AllMessages().empty());
    EXPECT_EQ(Debugging::ErrorsCount(), 0);
}

// Whichever member the raiser filled, reports read the file through one accessor.
TEST_F(ExceptionsTest, FilePathNamesTheFileWhereverItWasKept) {
    auto file = FileItem::FromPath("/tmp/a.strings");
    RuntimeException plain("x");
    plain.Where = "/tmp/read.strings";
    const CustomException custom("x", file, false);
    ReRaisedException withFile(nullptr);
    withFile.File = file;
    // The wrapper's inherited File stays null when it wraps a CustomException, so FilePath has to
    // look into the wrapped exception to find the path.
    const ReRaisedException wrapping(&custom);
    ReRaisedException wrappingPlain(&plain);
    const RuntimeException none("x");
    // The cases hold references rather than copies: copying into a RuntimeException would slice
    // off the derived part, and FilePath could no longer reach the files kept there. The label is
    // printed on failure to tell which case broke.
    const struct {
        const char* what;
        const RuntimeException& e;
        std::string path;
    } cases[] = {
        {"Where", plain, "/tmp/read.strings"},
        {"CustomException::File", custom, "/tmp/a.strings"},
        {"ReRaisedException::File", withFile, "/tmp/a.strings"},
        {"the wrapped exception's file", wrapping, "/tmp/a.strings"},
        {"the wrapped exception's Where", wrappingPlain, "/tmp/read.strings"},
        {"none", none, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.e.FilePath(), c.path) << c.what;
}

TEST_F(ExceptionsTest, FatalAndInternalErrorsRecordThemselves) {
    auto file = FileItem::FromPath("/tmp/broken.nib");
    const FatalException fatal("Cannot go on", file);
    // The path is worded twice in different ways: "(File: ...)" at the end of the exception's
    // message, and in square brackets in the log line, which leaves the message's form out.
    EXPECT_EQ(fatal.Message(), "Cannot go on (File: /tmp/broken.nib)");
    EXPECT_EQ(fatal.File, file);
    const InternalError internal("Broken", true);
    EXPECT_EQ(internal.Message(), "Broken");
    EXPECT_TRUE(internal.HasBeenReported);
    EXPECT_EQ(internal.File, nullptr);
    // The whole list is compared, so it also proves the order, fatal before internal, and that
    // neither constructor writes a second line.
    EXPECT_EQ(Debugging::AllMessages(),
              (std::vector<std::string>{"Internal Error: Cannot go on [/tmp/broken.nib]",
                                        "Internal Error: Broken"}));
    EXPECT_EQ(Debugging::ErrorsCount(), 2);
}

TEST_F(ExceptionsTest, ReRaiseRaisesWrappersAgainAndWrapsTheRest) {
    const NilObjectException nil("nothing there");
    try {
        ReRaisedException::ReRaise(nil);
    } catch (const SoftException&) {
        FAIL() << "wrong kind";
    } catch (const ReRaisedException& e) {
        ASSERT_NE(e.OrigExc, nullptr);
        EXPECT_STREQ(e.OrigExc->TypeName(), "NilObjectException");
        EXPECT_EQ(e.Message(), "nothing there");

        // A wrapper that wraps something is raised again as what it is.
        SoftException soft(&e);
        try {
            ReRaisedException::ReRaise(soft);
        } catch (const SoftException& again) {
            EXPECT_STREQ(again.TypeName(), "SoftException");
            EXPECT_EQ(again.Message(), "nothing there");
        }
    }
    // One that wraps nothing gets wrapped.
    const CustomException custom("bad", nullptr, true);
    try {
        ReRaisedException::ReRaise(custom);
    } catch (const CustomException&) {
        FAIL() << "raised itself";
    } catch (const ReRaisedException& e) {
        EXPECT_STREQ(e.TypeName(), "ReRaisedException");
        EXPECT_EQ(e.Message(), "bad");
    }
}

TEST_F(ExceptionsTest, ClonesShareNothing) {
    const NilObjectException nil("nothing there");
    const ReRaisedException e(&nil);
    auto copy = e.Clone();
    // e wraps something, so SetMessage on the clone writes to the clone's wrapped exception. If
    // both shared that inner object, the text of e would change too.
    copy->SetMessage("changed");
    EXPECT_EQ(e.Message(), "nothing there");
    // A clone keeps the dynamic type; one made as a plain base object would report another name
    // here.
    EXPECT_STREQ(InternalError("x", false).Clone()->TypeName(), "InternalError");
}

}  // namespace
}  // namespace verbarium
