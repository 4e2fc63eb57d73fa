// The states and triggers of the lobby and match state machines. Triggers travel between clients as one byte, so the
// numbers are protocol: add at the end only.
#pragma once

#include <cstdint>

#include "platform/base/enum_names.h"

namespace Common {

// Numbered from 0 without gaps, up to GameResultSend at 29. A state put in the middle would shift
// the number of each one after it.
enum class GameState : uint8_t {
    NotInitialized,
    Initialized,
    GameLoaded,
    AllLoaded,
    WaitingAnotherPlayers,
    GameInitial,
    GameReady,
    InGame,
    InRound,
    PreparingPhase,
    ActionPhase,
    RoundInitial,
    RoundPreparing,
    RoundActiveStage,
    RoundFinalizing,
    RoundFinalizedLocal,
    RoundFinalized,
    SubStage,
    SubStageInitial,
    SubStageProcess,
    SubStageFinalize,
    GameFinalize,
    GameFinalized,
    GameResult,
    GameResultPushing,
    GameResultSuccess,
    GameIsEnd,
    OutOfGame,
    // This state and the next are numbered above OutOfGame, so a test such as state >= OutOfGame
    // would take them in as well.
    GameProofAwaiting,
    GameResultSend
};
// A second list, kept by hand: a state added to the enum needs its name here too.
ENUM_NAMES(GameState, NotInitialized, Initialized, GameLoaded, AllLoaded, WaitingAnotherPlayers, GameInitial, GameReady,
           InGame, InRound, PreparingPhase, ActionPhase, RoundInitial, RoundPreparing, RoundActiveStage,
           RoundFinalizing, RoundFinalizedLocal, RoundFinalized, SubStage, SubStageInitial, SubStageProcess,
           SubStageFinalize, GameFinalize, GameFinalized, GameResult, GameResultPushing, GameResultSuccess, GameIsEnd,
           OutOfGame, GameProofAwaiting, GameResultSend)

enum class GameTrigger : uint8_t {
    // Zero is a real trigger, not an empty value, so a zeroed byte reads as LeftGame. In
    // LobbyTrigger the same name is 7, so a byte has a meaning only once its state machine is
    // known.
    LeftGame,
    GameIsLoaded,
    ReadyToPlay,
    AllIsLoaded,
    GameTimerBegin,
    StageComplete,
    SubStageComplete,
    InitNewRound,
    RoundPrepared,
    // Also the name of a state, with another number: 9 as a trigger and 16 as a GameState.
    // GameFinalized is likewise 19 here and 22 there, so never cast between the two.
    RoundFinalized,
    RoundFinalizedAll,
    InitSubStage,
    StagePrepared,
    StageEnd,
    PrepareToRound,
    GameResultReceived,
    ResendNeighborResult,
    CheckNeighborState,
    ResultIsKnown,
    GameFinalized,
    PushResult,
    SendNeighborResult,
    ResultHandled,
    AllHandleResult
};
ENUM_NAMES(GameTrigger, LeftGame, GameIsLoaded, ReadyToPlay, AllIsLoaded, GameTimerBegin, StageComplete,
           SubStageComplete, InitNewRound, RoundPrepared, RoundFinalized, RoundFinalizedAll, InitSubStage,
           StagePrepared, StageEnd, PrepareToRound, GameResultReceived, ResendNeighborResult, CheckNeighborState,
           ResultIsKnown, GameFinalized, PushResult, SendNeighborResult, ResultHandled, AllHandleResult)

enum class LobbyState : uint8_t {
    NotInitialized,
    Initializing,
    Initialized,
    ReadyToPlay,
    MinReqReached,
    PreparingToPlay,
    GameReady,
    OutOfGame,
    // A higher number does not mean a lobby that is further on: ReqNotReached is 8, while
    // MinReqReached is 4.
    ReqNotReached,
    NotReadyToPlay
};
ENUM_NAMES(LobbyState, NotInitialized, Initializing, Initialized, ReadyToPlay, MinReqReached, PreparingToPlay,
           GameReady, OutOfGame, ReqNotReached, NotReadyToPlay)

enum class LobbyTrigger : uint8_t {
    // Zero is a real trigger here too, so "no trigger" has to be expressed outside the enum.
    PlaceLocalUser,
    LocalUserPlaced,
    Ready,
    Unready,
    ReadyMinReq,
    ReadyMaxReq,
    AbortReq,
    LeftGame,
    PreparingComplete
};
ENUM_NAMES(LobbyTrigger, PlaceLocalUser, LocalUserPlaced, Ready, Unready, ReadyMinReq, ReadyMaxReq, AbortReq, LeftGame,
           PreparingComplete)

enum class GameModeState : uint8_t {
    // Spelled with "Non", unlike NotInitialized in the other two state enums, which matters to
    // code that compares names as text.
    NonInitialized,
    Initialized,
    CreateMatchManager,
    LoadingGameScene,
    StartGamePlay,
    EndGamePlay,
    ForceEndGamePlay,
    BackToLobby
};
ENUM_NAMES(GameModeState, NonInitialized, Initialized, CreateMatchManager, LoadingGameScene, StartGamePlay, EndGamePlay,
           ForceEndGamePlay, BackToLobby)

enum class GameModeTrigger : uint8_t {
    // Triggers do not share numbers with the states they resemble: ReturnToLobby is 6, while the
    // state BackToLobby is 7.
    Initialize,
    MatchManagerFinished,
    LoadingGameFinished,
    GamePlayEnded,
    CreatePreMatchMode,
    GamePlayForceEnded,
    ReturnToLobby
};
ENUM_NAMES(GameModeTrigger, Initialize, MatchManagerFinished, LoadingGameFinished, GamePlayEnded, CreatePreMatchMode,
           GamePlayForceEnded, ReturnToLobby)

}
