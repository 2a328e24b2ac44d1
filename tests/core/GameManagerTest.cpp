/*
 * Checks the manager that owns the player's wallet: how it fits the camera to the screen, loads or
 * replaces the saved wallet, and gives way when a second manager appears. The fixture puts a
 * camera in the scene first, and each test then creates the manager, which does its work as the
 * component is added. The wallet tests change counts through UserData, listen to the manager's
 * events and read the saved file back to see what was stored. The last tests run the singleton
 * lookup on a separate small type, with and without its cache.
 */
#include <climits>
#include <fstream>

#include "core/CoreFixture.h"
#include "core/GameManager.h"
#include "core/SaveLoadSystem.h"
#include "platform/Camera.h"
#include "platform/Display.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace sh {
namespace {

// One screen size with the camera ratio, half height and requested resolution it must lead to.
// PrintTo lets a failed row show up as its screen size, such as 1920x1200.
struct FitCase {
    int w, h;
    float camRatio, orthographicSize;
    int requestW, requestH;
    friend void PrintTo(const FitCase& c, std::ostream* os) { *os << c.w << "x" << c.h; }
};

class ScreenFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(ScreenFitTest, KeepsTheVisibleWidthAndRequestsHeight1080) {
    const FitCase& c = GetParam();
    ScreenFit fit = GameManager::FitScreen(c.w, c.h);
    EXPECT_NEAR(fit.camRatio, c.camRatio, 1e-4f);
    EXPECT_NEAR(fit.orthographicSize, c.orthographicSize, 1e-4f);
    // Twice the orthographic size is the visible height, and multiplying by width over height
    // gives the visible width. At 2400x1080 that is 4.32 * 2 * 2400 / 1080 = 19.2, the same as for
    // every other screen.
    EXPECT_NEAR(fit.orthographicSize * 2 * c.w / c.h, 19.2f, 1e-3f);
    EXPECT_EQ(fit.resolutionWidth, c.requestW);
    EXPECT_EQ(fit.resolutionHeight, c.requestH);
}

// The ratio is 16:9 divided by the screen's own shape, and the size is 5.4 times that. For
// 1920x1200 the shape is 1.6, so the ratio is 1.1111, the size 6, and the width requested at
// height 1080 is 1080 * 1.6 = 1728.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenFitTest,
                         ::testing::Values(FitCase{1920, 1080, 1.f, 5.4f, 1920, 1080},
                                           FitCase{2160, 1080, 0.888889f, 4.8f, 2160, 1080},
                                           FitCase{1440, 1080, 1.333333f, 7.2f, 1440, 1080},
                                           FitCase{2400, 1080, 0.8f, 4.32f, 2400, 1080},
                                           FitCase{1920, 1200, 1.111111f, 6.f, 1728, 1080}));

class GameManagerTest : public test::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine->AddSystem<SingletonCache>();
        // The camera has to exist before a test creates the manager, since the tests read its
        // fitted size straight after creation without a step in between.
        camera = engine->scene().CreateGameObject("Main Camera")->AddComponent<Camera>();
    }
    GameManager* Create(ScreenSize screen = {1920, 1080}) {
        return engine->scene().CreateGameObject("GameManager")->AddComponent<GameManager>(screen);
    }
    Camera* camera = nullptr;
};

TEST_F(GameManagerTest, FitsTheDisplayAndSetsTheFrameRate) {
    DisplayOptions o;
    o.headless = true;
    o.width = 2400;
    o.height = 1080;
    // Here the manager gets no screen size of its own and has to take it from the display, so the
    // display is added first.
    engine->AddSystem<Display>(*engine, o);
    auto* gm = engine->scene().CreateGameObject("GameManager")->AddComponent<GameManager>();
    EXPECT_NEAR(gm->camRatio(), 0.8f, 1e-5f);
    EXPECT_NEAR(camera->orthographicSize, 4.32f, 1e-4f);
    EXPECT_EQ(gm->requestedWidth(), 2400);
    EXPECT_EQ(gm->requestedHeight(), 1080);
    EXPECT_EQ(engine->targetFrameRate, 60);
    EXPECT_EQ(GameManager::instance(*engine), gm);
}

TEST_F(GameManagerTest, FirstStartHasAFreshUnsavedWallet) {
    auto* gm = Create();
    const UserData& w = *gm->userData();
    EXPECT_EQ(w.coin, 0);
    EXPECT_EQ(w.vitamin, 0);
    EXPECT_EQ(w.lockpick, 0);
    EXPECT_EQ(w.flashLight, 1);
    EXPECT_EQ(w.dedCount, 0);
    // Creating the manager must not write a file; a fresh wallet reaches the disk only once
    // something saves it.
    EXPECT_FALSE(SaveLoadSystem::HasKey(*engine, "user_data"));
}

TEST_F(GameManagerTest, LoadsTheSavedWallet) {
    UserData saved;
    saved.coin = 250;
    saved.dedCount = 4;
    // The wallet is written before the manager exists, because loading happens during its
    // creation.
    ASSERT_TRUE(SaveLoadSystem::Save(*engine, saved, "user_data"));
    auto* gm = Create();
    EXPECT_EQ(gm->userData()->coin, 250);
    EXPECT_EQ(gm->userData()->dedCount, 4);
}

TEST_F(GameManagerTest, UnreadableWalletIsSetAsideForAFreshOne) {
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before the manager reads them.
    std::ofstream(File("user_data.voP"), std::ios::binary) << "not a wallet";
    auto* gm = Create();
    EXPECT_EQ(gm->userData()->flashLight, 1);
    EXPECT_TRUE(Files::Exists(File("user_data.voP.corrupt")));
    EXPECT_TRUE(engine->log().Contains("user_data.voP: "));
    // The fresh wallet saves normally afterwards.
    EXPECT_TRUE(gm->userData()->AddCoin(3, true));
    auto back = SaveLoadSystem::Load<UserData>(*engine, "user_data");
    ASSERT_TRUE(back) << FormatDataErrors(back.errors);
    EXPECT_EQ(back.record->coin, 3);
}

TEST_F(GameManagerTest, SecondManagerRemovesItselfAndLeavesTheFirstAlone) {
    auto* first = Create();
    first->userData()->coin = 5;
    int heard = 0;
    first->onCoinChanged.Add([&](int, int) { ++heard; });
    std::shared_ptr<UserData> wallet = first->userData();

    // If the second manager loaded this wallet into the shared state, the first one's 5 coins
    // would turn into 999.
    UserData other;
    other.coin = 999;
    SaveLoadSystem::Save(*engine, other, "user_data");
    // The Ref turns false once its object is destroyed, which a plain pointer could not show. The
    // step below gives the removal time to happen.
    Ref<GameObject> secondObject = engine->scene().CreateGameObject("GameManager (reloaded)");
    // A refit to this narrower screen would set the camera to 7.2 instead of 5.4.
    secondObject->AddComponent<GameManager>(ScreenSize{1440, 1080});
    Step();

    EXPECT_FALSE(secondObject);
    EXPECT_EQ(GameManager::instance(*engine), first);
    EXPECT_EQ(first->userData(), wallet);
    EXPECT_EQ(first->userData()->coin, 5);
    EXPECT_NEAR(camera->orthographicSize, 5.4f, 1e-5f) << "the copy must not refit the camera";
    // The listener was added before the copy came and went, so hearing exactly one change shows
    // that the first manager's events are still connected to its wallet.
    first->userData()->AddCoin(1, false);
    EXPECT_EQ(heard, 1);
}

// Wallet rules: one row per add, from a known wallet.
struct AddCase {
    const char* name;
    // Pointers to members let one test body cover all four counts: the add method, the count it
    // changes and the event it raises have to belong together in each row.
    bool (UserData::*add)(int, bool);
    int UserData::*field;
    Event<int, int> GameManager::*event;
    int start, amount;
    bool save;
    bool accepted;
    // The count expected afterwards; for a refused add it equals the start.
    int total;
    friend void PrintTo(const AddCase& c, std::ostream* os) { *os << c.name; }
};

class WalletTest : public GameManagerTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(WalletTest, AddRefusesToGoBelowZeroAndReportsChanges) {
    const AddCase& c = GetParam();
    auto* gm = Create();
    UserData& w = *gm->userData();
    w.*c.field = c.start;
    std::vector<std::pair<int, int>> raised;
    int others = 0;
    // All four events are listened to, so an add that raises the wrong one is caught in others.
    // The listeners are in place before the add because events are not replayed.
    for (auto ev : {&GameManager::onCoinChanged, &GameManager::onVitaminChanged,
                    &GameManager::onLockpickChanged, &GameManager::onFlashlightChanged}) {
        if (ev == c.event)
            (gm->*ev).Add([&](int changed, int current) { raised.emplace_back(changed, current); });
        else
            (gm->*ev).Add([&](int, int) { ++others; });
    }

    EXPECT_EQ((w.*c.add)(c.amount, c.save), c.accepted);
    EXPECT_EQ(w.*c.field, c.total);
    EXPECT_EQ(others, 0);
    if (c.accepted)
        EXPECT_EQ(raised, (std::vector<std::pair<int, int>>{{c.amount, c.total}}));
    else
        EXPECT_TRUE(raised.empty());
    // A file may exist only when the add was accepted and asked to save; a refused add leaves
    // none, even with save set.
    bool saved = c.accepted && c.save;
    ASSERT_EQ(SaveLoadSystem::HasKey(*engine, "user_data"), saved);
    if (saved) {
        auto back = SaveLoadSystem::Load<UserData>(*engine, "user_data");
        ASSERT_TRUE(back) << FormatDataErrors(back.errors);
        EXPECT_EQ((*back.record).*c.field, c.total);
    }
}

// The rows sit at the limits. 5 - 10 would fall below zero and is refused whole rather than cut to
// 0, while 5 - 5 is allowed. INT_MAX + 1 does not fit in an int, so it is refused and the count
// stays. An amount of 0 still counts as a change.
INSTANTIATE_TEST_SUITE_P(
    Adds, WalletTest,
    ::testing::Values(AddCase{"SpendMoreThanOwned", &UserData::AddCoin, &UserData::coin,
                              &GameManager::onCoinChanged, 5, -10, true, false, 5},
                      AddCase{"SpendAll", &UserData::AddCoin, &UserData::coin, &GameManager::onCoinChanged, 5,
                              -5, true, true, 0},
                      AddCase{"AddZeroStillRaisesAndSaves", &UserData::AddFlashLight, &UserData::flashLight,
                              &GameManager::onFlashlightChanged, 1, 0, true, true, 1},
                      AddCase{"AddWithoutSaving", &UserData::AddVitamin, &UserData::vitamin,
                              &GameManager::onVitaminChanged, 0, 3, false, true, 3},
                      AddCase{"UseLastLockpick", &UserData::AddLockpick, &UserData::lockpick,
                              &GameManager::onLockpickChanged, 1, -1, true, true, 0},
                      AddCase{"UseMissingLockpick", &UserData::AddLockpick, &UserData::lockpick,
                              &GameManager::onLockpickChanged, 0, -1, true, false, 0},
                      AddCase{"TotalPastTheLargestCount", &UserData::AddCoin, &UserData::coin,
                              &GameManager::onCoinChanged, INT_MAX, 1, true, false, INT_MAX}),
    [](const ::testing::TestParamInfo<AddCase>& p) { return std::string(p.param.name); });

TEST_F(GameManagerTest, ItemCountsAndDeaths) {
    auto* gm = Create();
    UserData& w = *gm->userData();
    w.coin = 1;
    w.vitamin = 2;
    w.lockpick = 3;
    w.flashLight = 4;
    EXPECT_EQ(w.GetItem(EPickable::Coin), 1);
    EXPECT_EQ(w.GetItem(EPickable::Vitamin_Bottle), 2);
    EXPECT_EQ(w.GetItem(EPickable::Lockpick), 3);
    EXPECT_EQ(w.GetItem(EPickable::Flash_Light), 4);
    // Kinds that the wallet does not count give 0 rather than an error.
    for (EPickable other : {EPickable::Key, EPickable::Painting_Circle, EPickable::Null})
        EXPECT_EQ(w.GetItem(other), 0) << NameOf(other);

    // No separate save is called: PlayerDed both counts the death and writes the wallet. The
    // lockpicks read back show that the other counts are stored with it.
    w.PlayerDed();
    auto back = SaveLoadSystem::Load<UserData>(*engine, "user_data");
    ASSERT_TRUE(back) << FormatDataErrors(back.errors);
    EXPECT_EQ(back.record->dedCount, 1);
    EXPECT_EQ(back.record->lockpick, 3);
}

// A small manager type of our own, so the lookup is tested apart from GameManager's start-up work.
class TestManager : public Singleton<TestManager> {};

// The parameter decides whether the cache system is added, so the same expectations hold for the
// cached and the direct lookup.
class SingletonTest : public test::CoreTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        if (GetParam()) engine->AddSystem<SingletonCache>();
    }
    TestManager* Make(const char* name) {
        return engine->scene().CreateGameObject(name)->AddComponent<TestManager>();
    }
};

TEST_P(SingletonTest, FindsTheFirstActiveAndFindsAgainAfterDestroy) {
    EXPECT_EQ(TestManager::instance(*engine), nullptr);
    TestManager* a = Make("A");
    TestManager* b = Make("B");
    b->gameObject().SetActive(false);
    EXPECT_EQ(TestManager::instance(*engine), a);

    engine->scene().Destroy(&a->gameObject());
    // This runs before any step, so a destroyed manager must stop being found at once, even if the
    // cache had remembered it a moment ago.
    EXPECT_EQ(TestManager::instance(*engine), nullptr) << "inactive managers are not found";
    b->gameObject().SetActive(true);
    EXPECT_EQ(TestManager::instance(*engine), b);
    // A step later the answer must be the same, whatever the frame does to the destroyed object.
    Step();
    EXPECT_EQ(TestManager::instance(*engine), b);
}

INSTANTIATE_TEST_SUITE_P(CacheOrNot, SingletonTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? "Cached" : "Uncached";
                         });

}  // namespace
}  // namespace sh
