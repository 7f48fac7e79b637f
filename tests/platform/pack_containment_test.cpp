// No pack read may leave the pack's folder: not by "..", not by an absolute path, not by a
// link that points out of it.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/resources.h"
#include "tests/support/engine_fixture.h"

namespace sg::test {
namespace {

namespace fs = std::filesystem;

// The two folders are separate, and their files hold different texts, so the text that comes back
// tells where it was read from.
class PackContainment : public ::testing::Test {
protected:
    void SetUp() override {
        outside.write("secret.txt", "outside the pack");
        // Lies under the same kind of name as the pack's own file, so that a linked folder leads
        // to a file that really exists.
        outside.write("Other/local_en.txt", "outside the pack");
        pack.write("Languages/Other/local_de.txt", "inside");
        resources.addPack(pack.path());
    }
    TempDir pack;
    TempDir outside;
    Resources resources;
};

TEST_F(PackContainment, StepsOutOfThePackAreRefused) {
    // Kept without its extension because loadText adds .txt itself, while readFile and exists take
    // the full name.
    const std::string out = (outside.path() / "secret").string();
    // The last path names a file that is really there, so it can't fail merely for being absent.
    for (const std::string& path : std::vector<std::string>{"../secret.txt", "Languages/../../secret.txt", "Languages\\..\\..\\secret.txt",
                             "/etc/passwd", "C:/Windows/win.ini", "//server/share/x.txt", out + ".txt"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(resources.readFile(path));
        EXPECT_FALSE(resources.exists(path));
    }
    // Two steps up reach the pack's root and the third its parent. If both temporary folders share
    // that parent, the path leads to the real file.
    EXPECT_FALSE(resources.loadText("Languages/Other/../../../" + outside.path().filename().string() + "/secret"));
    EXPECT_FALSE(resources.loadText(out));
    EXPECT_EQ(resources.loadText("Languages/Other/local_de"), "inside");
}

TEST_F(PackContainment, LinksOutOfThePackAreNotFollowed) {
    // Links out at three depths: a single file, a folder, and the whole outside folder. None of
    // the paths contains "..", so looking at the text of the path is not enough.
    fs::create_symlink(outside.path() / "secret.txt", pack.path() / "Languages/Other/local_fr.txt");
    fs::create_directory_symlink(outside.path() / "Other", pack.path() / "Languages/Linked");
    fs::create_directory_symlink(outside.path(), pack.path() / "up");
    EXPECT_FALSE(resources.loadText("Languages/Other/local_fr"));
    EXPECT_FALSE(resources.loadText("Languages/Linked/local_en"));
    EXPECT_FALSE(resources.readFile("up/secret.txt"));
    EXPECT_FALSE(resources.exists("up/secret.txt"));
}

TEST_F(PackContainment, LinksInsideThePackAndALinkedPackFolderAreFine) {
    fs::create_symlink(pack.path() / "Languages/Other/local_de.txt", pack.path() / "Languages/Other/local_at.txt");
    // A link is judged by where it ends, not by being a link.
    fs::create_directory_symlink(pack.path() / "Languages", pack.path() / "Alias");
    EXPECT_EQ(resources.loadText("Languages/Other/local_at"), "inside");
    EXPECT_EQ(resources.loadText("Alias/Other/local_de"), "inside");
    // The pack itself reached through a link: what lies inside it is still inside.
    TempDir links;
    // The pack's own path has to be resolved too. Otherwise the resolved files would seem to lie
    // outside the folder that was named.
    fs::create_directory_symlink(pack.path(), links.path() / "pack");
    Resources viaLink({links.path() / "pack"});
    EXPECT_EQ(viaLink.loadText("Languages/Other/local_de"), "inside");
}

TEST_F(PackContainment, ALinkOutInALaterPackLeavesTheEarlierPacksFile) {
    TempDir overlay;
    fs::create_directories(overlay.path() / "Languages/Other");
    // The same path exists in both packs. The entry of the later one leads outside, so it is
    // passed over and the search goes on to the earlier pack.
    fs::create_symlink(outside.path() / "secret.txt", overlay.path() / "Languages/Other/local_de.txt");
    resources.addPack(overlay.path());
    EXPECT_EQ(resources.loadText("Languages/Other/local_de"), "inside");
}

}  // namespace
}  // namespace sg::test
