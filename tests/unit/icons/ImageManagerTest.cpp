/*
 * Checks the pictures the image manager makes for cells: icon, folder label, tag dots and badge. A
 * picture is a drawing that can be replayed, so the tests draw it on a recording canvas and
 * compare the calls, with positions worked out for a 70 by 70 rectangle whose y axis points up.
 * Caching is observed from outside by counting the icons requested from the fake workspace. Later
 * tests cover when cached pictures are rebuilt and how the badge manager comes and goes with its
 * setting.
 */
#include "icons/ImageManager.hpp"

#include <gtest/gtest.h>

#include "graphics/ContrastingShade.hpp"
#include "icons/BadgeManager.hpp"
#include "icons/TagLabels.hpp"
#include "reticle/ReticleManager.hpp"
#include "reticle/ReticleViewController.hpp"
#include "support/ContextFixture.hpp"
#include "testing/RecordingCanvas.hpp"

namespace waypointer {
namespace {

using testing::RecordingCanvas;

// Expected coordinates in the tests below are worked out for this rectangle and do not hold for
// another size.
constexpr Rect picture{{0, 0}, {70, 70}};

// The dots are compared with the colours of the label table itself; a name not in the table gives
// a default Color.
Color colorOf(std::string_view tag) {
    for (const auto& label : tagLabels) {
        if (label.name == tag) {
            return label.color;
        }
    }
    return {};
}

Color withAlpha(Color color, double alpha) {
    color.alpha = alpha;
    return color;
}

// Compares with a tolerance, since edges are sums of fractions such as 12.6 and 7.56 that floating
// point does not hold exactly.
void expectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.minX(), expected.minX(), 1e-9);
    EXPECT_NEAR(actual.minY(), expected.minY(), 1e-9);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-9);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-9);
}

class ImageManagerTest : public testing::ContextFixture {
protected:
    ImageManager& images() { return context().imageManager(); }

    // A missing image yields a canvas without calls, so a test expecting no text or dots would
    // pass on it as well; where that matters the image is asserted first.
    static RecordingCanvas draw(const std::optional<Image>& image) {
        RecordingCanvas canvas;
        if (image) {
            image->draw(canvas, picture);
        }
        return canvas;
    }

    // Makes the path a directory in the fake file system and returns it, so that the call can
    // stand inside another expression.
    std::string folder(const std::string& path) {
        fakes.files.directories.insert(path);
        return path;
    }

    // Building a picture asks the workspace for one icon and reusing a cached one asks for none,
    // so the number of requests tells the two apart.
    std::size_t builtPictures() const { return fakes.workspace.iconRequests.size(); }

    // Writes the setting only; once the image manager exists, applyBadgeSetting has to follow for
    // it to take effect.
    void enableBadges() { context().defaults().showBadges().setBool(true); }

    static Action file(const std::string& path) { return {path, ActionType::file}; }
    static Action app(const std::string& bundleId) { return {bundleId, ActionType::app}; }
};

TEST_F(ImageManagerTest, OrdinaryFoldersAreLabelledWithTheFirstLettersOfTwoWords) {
    struct Case {
        std::string path;
        std::optional<std::string> label;
    };
    // Empty words between spaces are skipped, so a double space still gives two letters, and
    // letters keep their case. A letter is a whole UTF-8 character: the two bytes C3 89 stay
    // together. A slash at the end does not count as part of the name.
    const std::vector<Case> cases{
        {"/w/My Project Files", "MP"},
        {"/w/Photos", "P"},
        {"/w/ x", "x"},
        {"/w/a  b", "ab"},
        {"/w/\xC3\x89t\xC3\xA9 Notes", "\xC3\x89N"},
        {"/w/Trailing/", "T"},
    };
    for (const auto& c : cases) {
        folder(c.path);
        EXPECT_EQ(images().folderLabelText(c.path), c.label) << c.path;
    }
}

TEST_F(ImageManagerTest, SpecialFoldersPackagesAndFilesHaveNoLabel) {
    for (const auto& path : fakes.files.standard) {
        folder(path);
        EXPECT_EQ(images().folderLabelText(path), std::nullopt) << path;
    }
    // Other spellings of a standard folder are still that folder.
    folder("/home/u/Desktop/");
    // Resolves to /home/u/Downloads, so paths have to be normalised before they are compared with
    // the standard folders.
    folder("/home/u/Documents/../Downloads");
    EXPECT_EQ(images().folderLabelText("/home/u/Desktop/"), std::nullopt);
    EXPECT_EQ(images().folderLabelText("/home/u/Documents/../Downloads"), std::nullopt);

    fakes.files.packages.insert(folder("/w/Bundle"));
    fakes.files.customIcons[folder("/w/Own Icon")] = IconRef{"/w/own.png"};
    EXPECT_EQ(images().folderLabelText("/w/Bundle"), std::nullopt);
    EXPECT_EQ(images().folderLabelText("/w/Own Icon"), std::nullopt);
    // This path was not added as a directory, so it counts as a file and gets no label.
    EXPECT_EQ(images().folderLabelText("/w/plain file.txt"), std::nullopt);
    // Asking about a path that does not exist answers false and leaves an error in the log.
    EXPECT_FALSE(images().shouldShowFolderLabel("/w/missing"));
    EXPECT_EQ(fakes.log.lines.back(),
              (testing::FakeLog::Line{
                  LogLevel::error,
                  "Error: URL does not refer to a directory or does not exist: /w/missing"}));
}

TEST_F(ImageManagerTest, AFolderWithItsOwnIconShowsThatIconAndNoLabel) {
    fakes.files.customIcons[folder("/w/Own Icon")] = IconRef{"/w/own.png"};
    const auto calls = draw(images().cellImage(file("/w/Own Icon")));
    ASSERT_EQ(calls.callsOf("drawIcon").size(), 1u);
    EXPECT_EQ(calls.callsOf("drawIcon")[0].text, "/w/own.png");
    EXPECT_TRUE(calls.callsOf("drawText").empty());
}

TEST_F(ImageManagerTest, OnlyTheAcronymStyleLabelsFolders) {
    folder("/w/Photos");
    // The folder would be labelled P under the acronym style, so the style alone is what takes the
    // label away.
    for (FolderLabel style : {FolderLabel::off, FolderLabel::truncatedName}) {
        context().defaults().folderLabel().setValue(style);
        EXPECT_EQ(images().folderLabelText("/w/Photos"), std::nullopt);
    }
}

TEST_F(ImageManagerTest, TheLabelIsCentredAndStandsOutFromWhatItIsDrawnOn) {
    folder("/w/My Project Files");
    // Made once and drawn several times below, which is what shows that colour and setting are
    // looked up at drawing time.
    const auto labelled = images().cellImage(file("/w/My Project Files"));
    const auto texts = draw(labelled).callsOf("drawText");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "MP");
    EXPECT_EQ(texts[0].style.size, 26);
    EXPECT_EQ(texts[0].style.weight, FontWeight::semibold);
    // 26-point text of two characters measures 31.2 x 31.2 on the recording canvas.
    EXPECT_NEAR(texts[0].origin.x, 35 - 15.6, 1e-9);
    // The text is centred on 70 / 2.1 = 33.33, slightly below the middle at 35, and so starts at
    // 33.33 - 15.6 = 17.73.
    EXPECT_NEAR(texts[0].origin.y, 70 / 2.1 - 15.6, 1e-9);

    // Its colour comes from the icon under the text, measured whenever it is drawn: darker on
    // a light folder, lighter on a dark one; the window shows through where the icon does not
    // cover.
    struct Case {
        Color under;
        bool darker;
    };
    const Color windowBackground = RecordingCanvas::windowBackground;
    // The last case is fully transparent: the letters must then contrast with the window
    // background, and come out darker than it.
    for (const Case& c : {Case{{0.24, 0.68, 0.91, 1}, true}, Case{{0.16, 0.17, 0.19, 1}, false},
                          Case{{0, 0, 0, 0}, true}}) {
        RecordingCanvas canvas;
        // Sets what the canvas answers when the picture asks for the mean colour of an area.
        canvas.measuredColor = c.under;
        labelled->draw(canvas, picture);
        const auto measured = canvas.callsOf("meanColor");
        // One measurement per drawing, taken over exactly the box the text will fill.
        ASSERT_EQ(measured.size(), 1u);
        expectRect(measured[0].rect, {texts[0].origin, {31.2, 31.2}});
        const Color seen = c.under.alpha > 0 ? c.under : windowBackground;
        const Color letters = canvas.callsOf("drawText").at(0).style.color;
        EXPECT_GE(contrastRatio(letters, seen), 4.5);
        EXPECT_EQ(relativeLuminance(letters) < relativeLuminance(seen), c.darker);
    }

    // The setting is read again whenever the picture is drawn.
    context().defaults().folderLabel().setValue(FolderLabel::off);
    EXPECT_TRUE(draw(labelled).callsOf("drawText").empty());
}

TEST_F(ImageManagerTest, AtMostSevenDotsWithTheLastTagLeftmost) {
    // Nine tags for seven places: the first two, Red and Orange, are dropped. The later Red and
    // the repeated Blue each get a dot of their own.
    fakes.files.tags["/w/tagged"] = {"Red",    "Orange", "Yellow", "Green", "Blue",
                                     "Purple", "Gray",   "Red",    "Blue"};
    const auto canvas = draw(images().cellImage(file("/w/tagged")));

    const auto dots = canvas.callsOf("fillOval");
    ASSERT_EQ(dots.size(), 7u);
    // Drawn right to left, so the leftmost dot (the last tag's) lies on top.
    const std::vector<std::string> leftToRight{"Blue", "Red",   "Gray",  "Purple",
                                               "Blue", "Green", "Yellow"};
    for (std::size_t k = 0; k < 7; ++k) {
        // Dots are recorded in drawing order, right to left, so the leftmost (k = 0) is the last
        // one, index 6.
        const auto& dot = dots[6 - k];
        EXPECT_EQ(dot.color, colorOf(leftToRight[k])) << k;
        // Each dot is 10 wide but the step is 8, so neighbours overlap by 2; the row runs from 2.5
        // to 60.5.
        expectRect(dot.rect, {{2.5 + 8.0 * static_cast<double>(k), 6}, {10, 10}});
    }
    const auto outlines = canvas.callsOf("strokeOval");
    ASSERT_EQ(outlines.size(), 7u);
    EXPECT_EQ(outlines[0].color, withAlpha(RecordingCanvas::windowBackground, 0.7));
    EXPECT_EQ(outlines[0].lineWidth, 1);

    const auto shadows = canvas.callsOf("setShadow");
    ASSERT_EQ(shadows.size(), 7u);
    // The first dot drawn is the rightmost and has no neighbour to cast on, so its shadow is
    // empty. The others throw theirs 1 to the right, onto the dot drawn before.
    EXPECT_EQ(shadows[0].shadow, Shadow{});
    EXPECT_EQ(shadows[1].shadow, (Shadow{{1, 0}, 1}));
    // The dots' shadows end with the dots.
    EXPECT_EQ(canvas.operations().back(), "restoreState");
}

TEST_F(ImageManagerTest, UnknownTagsAndSwitchedOffTagsDrawNoDots) {
    // Tag names are matched by exact case, so the lower-case name is as unknown as the other.
    fakes.files.tags["/w/odd"] = {"Work", "red"};
    EXPECT_TRUE(draw(images().cellImage(file("/w/odd"))).callsOf("fillOval").empty());

    context().defaults().showTags().setBool(false);
    fakes.files.tags["/w/hidden"] = {"Red"};
    const auto hidden = draw(images().cellImage(file("/w/hidden")));
    EXPECT_TRUE(hidden.callsOf("fillOval").empty());
    // With no dots to draw, the picture does not even save state or set a shadow.
    EXPECT_EQ(hidden.operations(), std::vector<std::string>{"drawIcon"});

    // Hidden tags still decide whether the cached picture is current.
    const auto before = builtPictures();
    images().cellImage(file("/w/hidden"));
    EXPECT_EQ(builtPictures(), before);
    // No dot is shown either way, yet the changed tag set makes the cached picture stale and it is
    // built once more.
    fakes.files.tags["/w/hidden"] = {"Red", "Blue"};
    images().cellImage(file("/w/hidden"));
    EXPECT_EQ(builtPictures(), before + 1);
}

TEST_F(ImageManagerTest, UnreadableTagsAreLoggedAndCountAsNone) {
    fakes.files.unreadableTags.insert("/w/locked");
    const auto image = images().cellImage(file("/w/locked"));
    // Failing to read the tags costs only the dots; the picture itself is still made.
    ASSERT_TRUE(image);
    EXPECT_TRUE(draw(image).callsOf("fillOval").empty());
    // Drawing adds no second line, so the tags are read when the picture is built and not when it
    // is drawn.
    ASSERT_EQ(fakes.log.lines.size(), 1u);
    EXPECT_EQ(fakes.log.lines[0].level, LogLevel::error);
    EXPECT_EQ(fakes.log.lines[0].message, "com-quillbyte-Waypointer unable to get tags");
}

TEST_F(ImageManagerTest, ShortBadgesAreCirclesAndLongOnesPills) {
    struct Case {
        std::string badge;
        double width;
    };
    // Size 12.6 text is 7.56 wide per character and 15.12 high; margins are 5.04.
    const std::vector<Case> cases{{"7", 25.2}, {"12", 25.2}, {"123", 10.08 + 3 * 7.56}};
    // A badge is as wide as its text plus both margins, but not narrower than its height of 15.12
    // + 10.08 = 25.2. One character needs 17.64 and is widened to 25.2, two need exactly 25.2, and
    // three need 32.76, which makes a pill.
    for (const auto& c : cases) {
        const auto canvas = draw(ImageManager::addBadge(c.badge, ImageManager::iconImage({"a"})));
        // The shadow is set between saveState and restoreState so that it falls from the badge and
        // not from the text drawn afterwards.
        EXPECT_EQ(canvas.operations(),
                  (std::vector<std::string>{"drawIcon", "saveState", "setShadow", "fillRoundedRect",
                                            "restoreState", "drawText"}));
        const auto badge = canvas.callsOf("fillRoundedRect").at(0);
        // Top right: inset 14 from the right and top edges, shifted out by the radius.
        expectRect(badge.rect, {{70 - c.width + 12.6 - 14, 43.4}, {c.width, 25.2}});
        EXPECT_NEAR(badge.radius, 12.6, 1e-9);
        EXPECT_EQ(badge.color, withAlpha(RecordingCanvas::red, 0.95));
        EXPECT_EQ(canvas.callsOf("setShadow").at(0).shadow, (Shadow{{0, -2}, 4, {0, 0, 0, 0.2}}));

        const auto text = canvas.callsOf("drawText").at(0);
        EXPECT_EQ(text.text, c.badge);
        EXPECT_NEAR(text.style.size, 12.6, 1e-9);
        EXPECT_EQ(text.style.color, (Color{1, 1, 1, 1}));
        const double textWidth = 7.56 * static_cast<double>(c.badge.size());
        // The text is centred in the badge: for one character the badge starts at 43.4 and the
        // text at 43.4 + (25.2 - 7.56) / 2 = 52.22.
        EXPECT_NEAR(text.origin.x, badge.rect.minX() + (c.width - textWidth) / 2, 1e-9);
        EXPECT_NEAR(text.origin.y, 43.4 + 5.04, 1e-9);
    }
    // A badge needs a picture to sit on, so without one the result is empty; an empty badge leaves
    // the picture as it was.
    EXPECT_FALSE(ImageManager::addBadge("7", std::nullopt));
    EXPECT_EQ(draw(ImageManager::addBadge("", ImageManager::iconImage({"a"}))).operations(),
              std::vector<std::string>{"drawIcon"});
}

TEST_F(ImageManagerTest, ABadgeTooLongForThePictureIsDrawnSmallerWithinIt) {
    // The largest count a publisher can send: 19 characters, 143.64 wide at the usual size.
    const std::string badge = "9223372036854775807";
    const auto canvas = draw(ImageManager::addBadge(badge, ImageManager::iconImage({"a"})));
    const auto pill = canvas.callsOf("fillRoundedRect").at(0);
    // From the picture's left edge to where every pill ends, as tall as any badge.
    expectRect(pill.rect, {{0, 43.4}, {70 + 12.6 - 14, 25.2}});
    const auto text = canvas.callsOf("drawText").at(0);
    EXPECT_EQ(text.text, badge);
    // The canvas counts 0.6 of the font size per character. The pill is 68.6 wide, which leaves
    // 58.52 for the text, so 19 characters come out at a size of about 5.13 instead of 12.6.
    const double textWidth = 0.6 * text.style.size * static_cast<double>(badge.size());
    EXPECT_NEAR(textWidth, pill.rect.size.width - 2 * 5.04, 1e-9);
    EXPECT_NEAR(text.origin.x, 5.04, 1e-9);
}

TEST_F(ImageManagerTest, AppPicturesAreReusedUntilTheirBadgeChanges) {
    install("com.example.mail");
    enableBadges();
    // A reference to the manager's own map, so writing to it stands in for a badge having been
    // read. It is valid only while that manager exists.
    auto& badges = images().badgeManager()->badgeStrings;
    const Action mail = app("com.example.mail");

    images().cellImage(mail);
    images().cellImage(mail);
    EXPECT_EQ(builtPictures(), 1u);

    badges[mail] = "3";
    EXPECT_EQ(draw(images().cellImage(mail)).callsOf("drawText").at(0).text, "3");
    images().cellImage(mail);
    EXPECT_EQ(builtPictures(), 2u);

    badges.erase(mail);
    // The plain picture from the start is not found again: the badged one took its place in the
    // cache, so a third one is built.
    EXPECT_TRUE(draw(images().cellImage(mail)).callsOf("drawText").empty());
    EXPECT_EQ(builtPictures(), 3u);

    // An application that is not there has no picture and is looked for every time.
    EXPECT_FALSE(images().cellImage(app("com.example.gone")));
    fakes.workspace.installedApps["com.example.gone"] = "/apps/gone.desktop";
    // Had the earlier miss been cached, the app installed since would still have no picture.
    EXPECT_TRUE(images().cellImage(app("com.example.gone")));
}

TEST_F(ImageManagerTest, FilePicturesAreReusedWhileLabelAndTagSetStayTheSame) {
    folder("/w/Photos");
    fakes.files.tags["/w/Photos"] = {"Red", "Blue"};
    images().cellImage(file("/w/Photos"));
    // Tags are compared as a set, so another order and a repeated name leave the cached picture
    // valid.
    fakes.files.tags["/w/Photos"] = {"Blue", "Red", "Blue"};
    images().cellImage(file("/w/Photos"));
    EXPECT_EQ(builtPictures(), 1u);

    fakes.files.tags["/w/Photos"] = {"Blue"};
    images().cellImage(file("/w/Photos"));
    EXPECT_EQ(builtPictures(), 2u);

    // Turning labels off changes the label from P to none, which makes the cached picture stale
    // although the folder and its tags are the same.
    context().defaults().folderLabel().setValue(FolderLabel::off);
    const auto unlabelled = images().cellImage(file("/w/Photos"));
    EXPECT_EQ(builtPictures(), 3u);
    EXPECT_TRUE(draw(unlabelled).callsOf("drawText").empty());
}

TEST_F(ImageManagerTest, LastAndRunningAppCellsHaveNoPictureHere) {
    install("com.example.mail");
    EXPECT_FALSE(images().cellImage({"", ActionType::lastApp}));
    // The app is installed, so the empty result comes from the action type and not from a failed
    // lookup.
    EXPECT_FALSE(images().cellImage({"com.example.mail", ActionType::runningApp}));
    EXPECT_EQ(builtPictures(), 0u);
}

TEST_F(ImageManagerTest, RenewalEmptiesTheCachesAtMostOncePerFiveSeconds) {
    folder("/w/Photos");
    seedCells("mainReticleSpec", {{"id", 0}, {"t", {{"stringValue", "/w/Photos"}, {"type", 1}}}});
    // Renewal builds the pictures of the placed cells as well as emptying the caches, hence one
    // picture without a cellImage call.
    images().renewCache(true);
    EXPECT_EQ(builtPictures(), 1u);

    // Exactly five seconds is still too soon; more than five have to pass since the last renewal.
    fakes.queue.advance(5);
    images().renewCache(true);
    images().renewCache(false);
    EXPECT_EQ(builtPictures(), 1u);

    // Now 5.01 seconds have gone by, so the cache is emptied and the folder's picture built a
    // second time.
    fakes.queue.advance(0.01);
    images().renewCache(true);
    EXPECT_EQ(builtPictures(), 2u);
}

TEST_F(ImageManagerTest, SummoningAgainBuildsNoNewPicture) {
    install("com.example.mail");
    folder("/w/Photos");
    fakes.files.tags["/w/Photos"] = {"Green"};
    seedCells("mainReticleSpec", {{"id", 0},
                                  {"l", appCell("com.example.mail")},
                                  {"r", {{"stringValue", "/w/Photos"}, {"type", 1}}}});
    const auto reticle = context().makeReticleManager();
    ReticleViewController& controller = *reticle->viewController();
    // Counted after the panel is made, which has already built one picture for the app and one for
    // the folder.
    const auto built = builtPictures();
    ASSERT_EQ(built, 2u);

    controller.refreshCells();
    EXPECT_EQ(builtPictures(), built);
}

TEST_F(ImageManagerTest, TheBadgeManagerExistsExactlyWhileBadgesAreOn) {
    install("com.example.mail");
    seedCells("mainReticleSpec", {{"id", 0}, {"t", appCell("com.example.mail")}});
    EXPECT_EQ(images().badgeManager(), nullptr);
    enableBadges();
    images().applyBadgeSetting();
    BadgeManager* manager = images().badgeManager();
    ASSERT_NE(manager, nullptr);
    // Applying an unchanged setting must keep the same manager, since a new one would start
    // without the delegate set on the old.
    images().applyBadgeSetting();
    EXPECT_EQ(images().badgeManager(), manager);

    // Switching badges off rebuilds the badged pictures of the cells without their badge.
    manager->badgeStrings[app("com.example.mail")] = "5";
    // Puts a badged picture in the cache, so that there is a stale one when badges go off.
    images().cellImage(app("com.example.mail"));
    context().defaults().showBadges().setBool(false);
    // The image manager lets go of its badge manager here, so the pointer taken above is not to be
    // used afterwards.
    images().applyBadgeSetting();
    EXPECT_EQ(images().badgeManager(), nullptr);
    // Counted after the switch, which has itself rebuilt the cell's picture; the request that
    // follows is then answered from the cache.
    const auto built = builtPictures();
    EXPECT_TRUE(draw(images().cellImage(app("com.example.mail"))).callsOf("drawText").empty());
    EXPECT_EQ(builtPictures(), built);
    // Posted with badges off, so the notification has to be handled without a badge manager.
    context().notifications().post(Notifications::appsUpdated);
}

}  // namespace
}  // namespace waypointer
