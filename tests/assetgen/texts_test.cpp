// The two languages as the package ships them and the game reads them: every English sentence
// and picture word has its Chinese, with the same placeholders in the same order; switching the
// language changes the sentences, the pictures and the sheets' frames at once; figures and times
// are written each language's way.
#include "core/texts.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "../../tools/assetgen/data/data_text_keys.h"
#include "../../tools/assetgen/data/data_texts_zh.h"
#include "core/game_data.h"
#include "core/language.h"
#include "data_package.h"
#include "engine/core/director.h"
#include "engine/res/plist.h"
#include "engine/res/settings.h"
#include "engine/res/sprite_frame_cache.h"
#include "engine/res/texture_cache.h"
#include "engine/ui/sprite.h"
#include "shop/coin_history.h"
#include "shop/coin_history_rows.h"

namespace reef::test {
namespace {

// The placeholders of a sentence in order: "%d", "%02d", "%s", "%%" and every popup line break.
std::vector<std::string> placeholders(const std::string& text) {
    std::vector<std::string> out;
    static const std::regex token("%%|%02d|%d|%s|#");
    for (std::sregex_iterator it(text.begin(), text.end(), token), end; it != end; ++it)
        out.push_back(it->str());
    return out;
}

class LanguageTest : public PackageTest {
  protected:
    void SetUp() override {
        PackageTest::SetUp();
        dir_ = makeTempFolder("reef_lang");
        openRecord(dir_);
    }
    void TearDown() override {
        Languages::setForRun(std::nullopt);
        Languages::apply(Language::En);
        engine::SpriteFrameCache::get().clear();
        engine::TextureCache::get().clear();
        closeRecord(dir_);
    }
    std::filesystem::path dir_;
};

TEST_F(LanguageTest, EveryTextHasItsChineseWithTheSamePlaceholders) {
    // What the generator found without Chinese: nothing, or the list names it.
    const auto missing = engine::Files::get().read("untranslated.tsv");
    ASSERT_TRUE(missing.has_value()) << "the package has no untranslated.tsv";
    EXPECT_EQ(*missing, "") << "shown in English in the Chinese game:\n" << *missing;

    // No Chinese sentence for a key that English no longer has.
    for (const auto& [key, chinese] : assetgen::data::zh_texts()) {
        bool known = false;
        for (const auto& e : assetgen::data::text_entries()) known |= key == e.key;
        EXPECT_TRUE(known) << "Chinese for a key without English: " << key;
    }

    const auto zh = engine::loadPlist("zh/gameinfo.plist");
    ASSERT_TRUE(zh && zh->isDict());
    for (const auto& e : assetgen::data::text_entries()) {
        SCOPED_TRACE(e.key);
        const auto* v = zh->find(e.key);
        ASSERT_NE(v, nullptr);
        const std::string chinese = v->asString();
        EXPECT_NE(chinese, e.text) << "not translated";
        EXPECT_EQ(placeholders(chinese), placeholders(e.text));
    }
}

TEST_F(LanguageTest, TheLanguageFollowsTheRunThenTheChoiceThenTheLocale) {
    const struct {
        const char* locale;
        Language lang;
    } locales[] = {{"zh_CN.UTF-8", Language::Zh}, {"zh_TW", Language::Zh}, {"zh", Language::Zh},
                   {"en_US.UTF-8", Language::En}, {"C", Language::En},     {"", Language::En},
                   {"de_DE", Language::En}};
    for (const auto& l : locales) EXPECT_EQ(Languages::ofLocale(l.locale), l.lang) << l.locale;
    EXPECT_EQ(Languages::parse("zh"), Language::Zh);
    EXPECT_EQ(Languages::parse("en"), Language::En);
    EXPECT_EQ(Languages::parse("fr"), std::nullopt);

    auto& s = engine::Settings::get();
    s.setString(Languages::kSettingsKey, "zh");
    Languages::start();
    EXPECT_EQ(Languages::current(), Language::Zh);
    Languages::setForRun(Language::En);
    Languages::start();
    EXPECT_EQ(Languages::current(), Language::En);
    EXPECT_EQ(s.getString(Languages::kSettingsKey), "zh") << "--lang keeps no choice";
    Languages::setForRun(std::nullopt);
    // A kept value that is no language: the locale decides.
    s.setString(Languages::kSettingsKey, "klingon");
    Languages::start();
    EXPECT_EQ(Languages::current(), Languages::systemLanguage());

    // The player's choice reaches the file.
    EXPECT_TRUE(Languages::choose(Language::Zh));
    EXPECT_NE(readFile(dir_ / "settings.txt").find("language=zh"), std::string::npos);
}

TEST_F(LanguageTest, SwitchingChangesSentencesPicturesAndFramesAtOnce) {
    auto& frames = engine::SpriteFrameCache::get();
    Languages::apply(Language::En);
    ASSERT_TRUE(frames.addSheet("common/common_t1.plist", "common/common_t1.pvr.ccz"));
    const auto englishFrame = frames.frame("option_title.png");
    ASSERT_TRUE(englishFrame);
    const std::string englishText = text("scene_tishi_2");
    EXPECT_EQ(englishText, "Out of coins!");

    Languages::apply(Language::Zh);
    EXPECT_EQ(text("scene_tishi_2"), "金币不足！");
    EXPECT_NE(engine::Files::get().fullPath("common/common_t1.pvr.ccz").find("/zh/"),
              std::string::npos);
    // A file drawn without words has no Chinese copy: the English one serves.
    EXPECT_EQ(engine::Files::get().fullPath("scene/fishinfo.plist").find("/zh/"),
              std::string::npos);
    const auto chineseFrame = frames.frame("option_title.png");
    ASSERT_TRUE(chineseFrame);
    EXPECT_NE(chineseFrame->texture(), englishFrame->texture());

    Languages::apply(Language::En);
    EXPECT_EQ(text("scene_tishi_2"), englishText);
    EXPECT_NE(frames.frame("option_title.png")->texture(), chineseFrame->texture());
}

// What is on screen changes with the language: a sprite of a sheet's frame and one of a picture
// file show the other language's picture, at the size they had.
TEST_F(LanguageTest, SpritesOnScreenShowTheNewLanguagesPictures) {
    auto& frames = engine::SpriteFrameCache::get();
    Languages::apply(Language::En);
    ASSERT_TRUE(frames.addSheet("common/common_t1.plist", "common/common_t1.pvr.ccz"));
    auto scene = engine::Scene::create();
    engine::Director::get().runWithScene(scene);
    auto title = engine::Sprite::createWithFrame("option_title.png");
    title->setContentSize({100, 40});
    auto button = engine::Sprite::create("begin/begin_button.png");
    ASSERT_TRUE(button->texture());
    scene->addChild(title);
    scene->addChild(button);
    const engine::Ptr<engine::Texture> englishSheet = title->texturePtr();
    const engine::Ptr<engine::Texture> englishButton = button->texturePtr();
    const engine::Size buttonSize = button->contentSize();

    Languages::apply(Language::Zh);
    EXPECT_TRUE(title->isFrameDisplayed(frames.frame("option_title.png").get()));
    EXPECT_NE(title->texture(), englishSheet.get());
    EXPECT_EQ(title->contentSize(), engine::Size(100, 40));
    EXPECT_NE(button->texture(), englishButton.get());
    EXPECT_EQ(button->contentSize(), buttonSize);
    EXPECT_NE(engine::Files::get().fullPath("begin/begin_button.png").find("/zh/"),
              std::string::npos);

    const engine::Ptr<engine::Texture> chineseSheet = title->texturePtr();
    Languages::apply(Language::En);
    EXPECT_NE(title->texture(), chineseSheet.get());
    EXPECT_TRUE(title->isFrameDisplayed(frames.frame("option_title.png").get()));
    EXPECT_EQ(engine::Files::get().fullPath("begin/begin_button.png").find("/zh/"),
              std::string::npos);
    engine::Director::get().replaceScene(engine::Scene::create());
}

TEST_F(LanguageTest, FiguresAndTimesAreWrittenEachLanguagesWay) {
    const struct {
        Language lang;
        long long n;
        const char* written;
    } figures[] = {
        {Language::En, 5000, "5,000"},        {Language::En, 500, "500"},
        {Language::En, 20000, "20,000"},      {Language::En, 1234567, "1,234,567"},
        {Language::En, -250000, "-250,000"},  {Language::Zh, 20000, "20000"},
        {Language::Zh, -1234567, "-1234567"},
    };
    for (const auto& f : figures) {
        Languages::apply(f.lang);
        EXPECT_EQ(formatFigure(f.n), f.written);
    }
    Languages::apply(Language::En);
    EXPECT_EQ(fillNumbers("%d of %d, %02d:%02d", {1, 20000, 7, 5}), "1 of 20,000, 07:05");
    EXPECT_EQ(fillWords("%s and %s", {"a", "%s"}), "a and %s");
    EXPECT_EQ(textWith("denglu_success", {888}), "You received 888 coins!");
    // The game's times stay UTC+8 in both languages.
    EXPECT_EQ(CoinHistory::timeText(1766073600), "12-19 00:00");
    Languages::apply(Language::Zh);
    EXPECT_EQ(CoinHistory::timeText(1766073600), "12月19日 00:00");
    EXPECT_EQ(textWith("denglu_success", {25000}), "你获得了25000金币！");
    EXPECT_EQ(CoinHistory::causeText(CoinCause::Shot, true), "射击（钻石）");
    EXPECT_EQ(groupedNumber(-2100, true), "\u22122100");
    Languages::apply(Language::En);
    EXPECT_EQ(groupedNumber(-2100, true), "\u22122,100");
}

}  // namespace
}  // namespace reef::test
