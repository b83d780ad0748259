#include "engine/playfield/Playfield.h"
#include "models/ArtTest.h"

namespace driftkin {
namespace {

constexpr char kLevel[] = "assets/xml/levels/Home.xml";

/// A level file on its way from the server while the playfield is cleared.
class LevelRequest : public ArtTest {
protected:
    void SetUp() override {
        ArtTest::SetUp();
        // Not a level at all: whatever arrives of it fails to build.
        m_Served["home.sno"] = Bytes{0x0A, 0x0B, 0x01};
        playfield = make<Playfield>();
    }

    Ref<Playfield> playfield;
};

TEST_F(LevelRequest, ClearingThePlayfieldCancelsTheLevelOnItsWay) {
    playfield->loadLevel(kLevel);
    playfield->unloadAll();
    settle();
    EXPECT_FALSE(playfield->xmlDataReady());
    EXPECT_FALSE(playfield->levelLoadFailed());
    EXPECT_THAT(m_Errors, testing::IsEmpty());

    // Left alone, the same request arrives, and its file is found wanting.
    playfield->loadLevel(kLevel);
    settle();
    EXPECT_TRUE(playfield->levelLoadFailed());
}

}  // namespace
}  // namespace driftkin
