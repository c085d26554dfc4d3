/*
 * Declares the payload types of the global bus, where the type alone selects the GlobalEvents
 * channel. Empty structs carry no data: the raise itself is the message. Records with identical
 * fields are still separate channels, so merging or aliasing two of them would join their
 * subscribers. The types sit in the global namespace, which is why GameInput, with a method of the
 * same name, writes ::OnGameInputEnable.
 */
#pragma once
// Event records of the global namespace for the global bus. Plain values with
// public fields, copied on every pass. Only OnGameInputEnable has a subscriber
// in the game (GameInput); the rest are declared for the framework.

#include <cstdint>
#include <string>

#include "platform/core/Vector3.h"

// Whether the input relay's image accepts pointer hits.
struct OnGameInputEnable {
    // False by default, so raising a plain OnGameInputEnable{} switches pointer hits off.
    bool Flag = false;
};

struct OnGameStart {};
struct OnPlayerRun {};
struct OnGameLevelWin {};
struct OnGameReady {};
struct OnGameLoaded {};
struct OnGameOverPrepare {
    bool IsHumanPlayer = false;
};
struct OnGameOver {
    int32_t totalGames = 0;
};
struct OnLevelProgressSet {
    int32_t value = 0;
};
struct OnGameReaction {
    bool Perfect = false;
};
struct OnGameReactionFlash {
    engine::Color Color;
};

struct OnShowMenu {};
struct OnHideMenu {};
struct OnScreenReviveShow {};
struct OnScreenSkinsShow {};
struct OnScreenSkinsHide {};
struct OnScreenLeaderboardShow {};
struct OnRate {};
struct OnScreenRateShow {
    bool IsBtnClick = false;
};

// Field order matters for brace initialisation: OnLeaderboardAddInfo{3, 1.5f} sets Id 3 and Damage
// 1.5.
struct OnLeaderboardAddInfo {
    int32_t Id = 0;
    float Damage = 0.0f;
};
struct OnLeaderboardAddItem {
    int32_t Id = 0;
    bool IsPlayer = false;
};
struct OnVibrate {
    int32_t TrySmooth = 0;
    bool OnlySmooth = false;
};
struct OnMissIndicator {
    engine::Vector2 Position;
};
struct OnCameraZoom {
    float ZoomValue = 0.0f;
};
struct OnCameraOffsetAdd {
    engine::Vector3 Offset;
};

struct OnPointsAdd {
    bool Perfect = false;
};
// A channel apart from OnPointsAdd: a subscriber to one does not hear the other.
struct OnPointsAddAtPosition {
    bool Perfect = false;
    engine::Vector3 Position;
};
struct OnComboReset {};
struct OnCombo {
    int32_t Count = 0;
};
struct OnPointsPopupAdd {
    int32_t Count = 0;
};
struct OnBestScoreNew {
    int32_t Count = 0;
};
struct OnCoinsAdd {
    int32_t Count = 0;
};
struct OnPointsPopupAddAtPosition {
    int32_t Count = 0;
    engine::Vector3 Position;
};

struct OnTimerShow {};
struct OnTimerRivive {};
struct OnTimerContinue {};
struct OnTimerPause {};
struct OnTimerReset {};
struct OnTimerHide {};
struct OnTimerStart {
    float TimeCount = 0.0f;  // seconds
};

struct OnGiftAvailable {
    bool IsAvailable = false;
};
struct OnCoinsAdded {
    int32_t Total = 0;
};

// The skin records from here to OnIAPsBuySkin all hold a single Id, yet none stands in for
// another: raising OnBuySkin{5} does not reach a handler of OnGiftSkin.
struct OnAdsRewardedBuySkin {
    int32_t Id = 0;
};
struct OnBuySkinByRewarded {
    int32_t Id = 0;
};
struct OnBuySkin {
    int32_t Id = 0;
};
struct OnBuySkinByIAP {
    int32_t Id = 0;
};
struct OnGiftSkin {
    int32_t Id = 0;
};
struct OnIAPsBuySkin {
    int32_t Id = 0;
};

struct OnBtnShareClick {};
struct OnBtnShareGifClick {};
struct OnSkinsUnlockAll {};
struct OnSkinAllOpened {};
struct OnSkinAllGeneralOpened {};
struct OnCoinsAddToScreen {
    int32_t CoinsCount = 0;
};

struct OnGiftCollected {};
struct OnGiftShowRandomSkinAnimation {};
struct OnHideGiftScreen {};
struct OnGiftAnimationDone {};
struct OnGifSaved {};
struct OnGifShared {};
struct OnGiftResetTimer {
    bool IsResetTimer = false;
};

struct OnIAPsBuyTier1 {};
struct OnIAPsBuyTier2 {};
struct OnIAPsBuyNoAds {};
struct OnIAPsBuyUnlockAll {};

// Holds a string, as does OnDebugLog, so the copy made for each handler may allocate.
struct AchievementProgress {
    std::string Id;
    int32_t Progress = 0;
};
struct OnDebugLog {
    std::string Message;
};
