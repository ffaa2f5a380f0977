/*
 * Feeds property lists to the XML parser, first as strings and then as files in a temporary
 * package folder. One well-formed document checks how each kind of value reads and converts, and a
 * list of damaged ones must each give an empty result. The last test goes through the file loader,
 * which must log a document it cannot parse differently from a file that is absent.
 */
#include <gtest/gtest.h>

#include "engine/res/plist.h"
#include "res_temp_dir.h"

using engine::PlistValue;
using enginetest::LogCapture;
using enginetest::TempDir;

namespace {

constexpr const char* kDoc = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>name</key><string>Clown &amp; fish</string>
    <key>count</key><integer>-42</integer>
    <key>speed</key><real>1.5</real>
    <key>on</key><true/>
    <key>off</key><false/>
    <key>when</key><date>2020-01-02T03:04:05Z</date>
    <key>numText</key><string>17</string>
    <key>list</key>
    <array>
        <integer>1</integer>
        <dict><key>inner</key><string>x</string></dict>
        <array/>
    </array>
    <key>empty</key><string/>
</dict>
</plist>)";

TEST(Plist, ParsesEveryValueType) {
    const auto doc = engine::parsePlist(kDoc);
    ASSERT_TRUE(doc);
    ASSERT_TRUE(doc->isDict());
    // Only top-level keys count: the nine leave out "inner", which belongs to the dictionary
    // inside the list.
    EXPECT_EQ(doc->size(), 9u);
    EXPECT_EQ(doc->find("name")->asString(), "Clown & fish");
    EXPECT_EQ(doc->find("count")->type(), PlistValue::Type::Integer);
    EXPECT_EQ(doc->find("count")->asInt(), -42);
    EXPECT_FLOAT_EQ(doc->find("speed")->asFloat(), 1.5f);
    // A real asked for as an integer loses its fraction, so 1.5 gives 1.
    EXPECT_EQ(doc->find("speed")->asInt(), 1);
    EXPECT_TRUE(doc->find("on")->asBool());
    EXPECT_FALSE(doc->find("off")->asBool());
    EXPECT_EQ(doc->find("when")->asString(), "2020-01-02T03:04:05Z");
    // Digits held in a string element convert on request, though the value was not written as an
    // integer.
    EXPECT_EQ(doc->find("numText")->asInt(), 17);
    EXPECT_EQ(doc->find("empty")->asString(), "");
    const auto& list = doc->find("list")->asArray();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].asInt(), 1);
    EXPECT_EQ(list[1].find("inner")->asString(), "x");
    EXPECT_TRUE(list[2].isArray());
    // Lookups that find nothing do not fail: an absent key and a search inside an integer both
    // give null, and an integer viewed as a dictionary is an empty one.
    EXPECT_EQ(doc->find("absent"), nullptr);
    EXPECT_EQ(list[0].find("x"), nullptr);
    EXPECT_TRUE(list[0].asDict().empty());
}

TEST(Plist, RejectsMalformedDocuments) {
    std::vector<std::string> bad = {
        "",
        "not xml",
        "<plist><dict><key>a</key><string>x</string></plist>",  // unclosed dict
        "<dict><key>a</key><string>x</string></dict>",          // no plist root
        "<plist></plist>",                                      // no value
        "<plist><dict><key>a</key></dict></plist>",             // key without value
        "<plist><dict><string>x</string></dict></plist>",       // value without key
        "<plist><integer>12x</integer></plist>",
        "<plist><real>fast</real></plist>",
        "<plist><blob/></plist>",
        std::string(200, '<'),
    };
    std::string deep = "<plist>";  // nesting far beyond any real file
    // The 200 opening tags are matched by 200 closing ones, so the nesting depth is the only thing
    // wrong with this document.
    for (int i = 0; i < 200; ++i) deep += "<array>";
    for (int i = 0; i < 200; ++i) deep += "</array>";
    bad.push_back(deep + "</plist>");
    for (const std::string& doc : bad) EXPECT_EQ(engine::parsePlist(doc), std::nullopt) << doc;
}

TEST(Plist, LoadLogsParseErrorsAndMissingFiles) {
    TempDir dir;
    TempDir::write(dir.pkg() / "good.plist", kDoc);
    TempDir::write(dir.pkg() / "broken.plist", "<plist><dict><key>a</key>");
    LogCapture logs;
    EXPECT_TRUE(engine::loadPlist("good.plist"));
    EXPECT_EQ(engine::loadPlist("broken.plist"), std::nullopt);
    EXPECT_TRUE(logs.contains("plist parse error: broken.plist"));
    EXPECT_EQ(engine::loadPlist("nothere.plist"), std::nullopt);
    EXPECT_TRUE(logs.contains("missing resource: nothere.plist"));
}

}  // namespace
