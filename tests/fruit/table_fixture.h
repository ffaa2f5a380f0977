#pragma once
// The fruit-machine table opened over the bench's scene, with helpers to force a play's lamp and
// run it to its end.

#include "fruit/fruit_fixture.h"
#include "fruit/sg_scene.h"

namespace reef::test {

class TableTest : public FruitTest {
  protected:
    // Opens the table with that many coins. Novice luck is off so that forced lamps hold.
    SGScene& open(int coins) {
        setFile("gameMoney.txt", coins);
        setSetting("fruit_xinshou", 1);
        auto t = SGScene::create();
        table = t.get();
        scene->addChild(t, SGScene::kPanelZ);
        ticks(1);
        return *table;
    }
    // World point of a point on the table's background.
    engine::Vec2 onTable(engine::Vec2 p) const {
        return table->background()->convertToWorldSpace(p);
    }
    // Starts a play with go that stops on `lamp` (a balance of 0 or more: the weighted draw).
    void go(int lamp) {
        draws = {weightedDraw(lamp)};
        table->startBet1();
    }
    // Runs frames until the play is settled (or `limit` seconds pass).
    void untilSettled(float limit = 30) {
        for (float t = 0; t < limit && (table->isPlaying() || !table->isSettled()); t += kDt)
            ticks(1);
    }
    std::vector<std::string> popups() const { return notices(*table); }
    bool showsNotice(const char* key) const {
        for (const auto& n : popups())
            if (n == sentence(key)) return true;
        return false;
    }

    SGScene* table = nullptr;
};

}  // namespace reef::test
