/*
 * Builds the short-lived node shown for a hit. create constructs it, lets build fill it with
 * sprites, then queues its removal. build turns the kind into a picture name and a table of
 * pieces, and gives every sprite its own scaling sequence, so no per-frame update is needed. The
 * removal delay kLife equals three steps of kStep; longer steps without a longer kLife would be
 * cut short.
 */
#include "fishing/fish_net.h"

#include "core/static_func.h"
#include "engine/core/actions.h"
#include "engine/ui/animate.h"

namespace reef {

namespace {

struct NetPiece {
    float x, y;      // offset in net widths / heights (see below)
    bool yByWidth;   // the y offset is measured in widths
    float start;     // first scale
    float steps[3];  // the three 0.1-s scale steps
    float overlay;   // scale of the explosion overlay (levels 13..15)
};

// One, two or three nets by the position of the level within its group of three.
constexpr NetPiece kOne[] = {{0, 0, false, 0.8f, {1.0f, 0.8f, 0.9f}, 1.0f}};
constexpr NetPiece kTwo[] = {{-0.3f, 0, false, 0.8f, {1.0f, 0.8f, 0.9f}, 0.9f},
                             {0.2f, 0, false, 0.6f, {0.8f, 0.6f, 0.7f}, 0.7f}};
constexpr NetPiece kThree[] = {{0, 0.4f, false, 0.8f, {1.0f, 0.8f, 0.9f}, 0.9f},
                               {-0.2f, -0.15f, true, 0.6f, {0.8f, 0.6f, 0.7f}, 0.7f},
                               {0.25f, 0, false, 0.7f, {0.9f, 0.7f, 0.8f}, 0.8f}};
constexpr int kFirstExplodingKind = 13;
constexpr float kStep = 0.1f;

}  // namespace

engine::Ptr<FishNet> FishNet::create(int kind, engine::Vec2 position) {
    auto net = engine::Ptr<FishNet>(new FishNet());
    net->build(kind);
    net->setPosition(position);
    net->runAction(engine::sequence({engine::delay(kLife), engine::removeSelf(true)}));
    return net;
}

void FishNet::build(int kind) {
    // Kinds count from 1, so one is taken off before the remainder. Kind 5 gives row 1, two nets,
    // and picture (5 + 2) / 3 = 2, net_2.png.
    const int row = (kind - 1) % 3;  // 0: one net, 1: two, 2: three
    frameName_ = "net_" + std::to_string((kind + 2) / 3) + ".png";
    // The fever pictures replace the single net; rows 1 and 2 keep theirs. isBFing wins if both
    // flags are set.
    if (row == 0) {
        if (StaticFunc::isBFing)
            frameName_ = "fever_net_2.png";
        else if (StaticFunc::isJSing)
            frameName_ = "fever_net_3.png";
    }
    const NetPiece* pieces = row == 0 ? kOne : row == 1 ? kTwo : kThree;
    // Must match the length of the table chosen above, as the loop indexes it unchecked.
    const int count = row + 1;

    for (int i = 0; i < count; ++i) {
        const NetPiece& piece = pieces[i];
        auto sprite = engine::Sprite::createWithFrame(frameName_);
        const engine::Size s = sprite->contentSize();
        sprite->setPosition(piece.x * s.width, piece.y * (piece.yByWidth ? s.width : s.height));
        sprite->setScale(piece.start);
        sprite->runAction(engine::sequence({engine::scaleTo(kStep, piece.steps[0]),
                                            engine::scaleTo(kStep, piece.steps[1]),
                                            engine::scaleTo(kStep, piece.steps[2])}));
        addChild(sprite);
        if (kind >= kFirstExplodingKind) {
            auto blast = engine::Sprite::createWithFrame("net_bao1.png");
            // The blast is the net's child, so half the net's size centres it and its scale
            // multiplies with the net's.
            blast->setPosition(s.width / 2, s.height / 2);
            blast->setScale(piece.overlay);
            blast->runAction(
                engine::sequence({engine::animate("longpao_zidan"), engine::removeSelf(true)}));
            sprite->addChild(blast);
        }
        nets_.push_back(sprite);
    }
}

}  // namespace reef
