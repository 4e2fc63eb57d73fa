// Keeps one user's entities. After a death, the client that manages the user makes a new entity when the respawn time
// has passed and removes the dead one after three seconds; the two are independent, and both run on the game timer.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "game/collections/custom_dictionary.h"
#include "game/core/flow/tick_task_scheduler.h"
#include "game/core/logging/debug_log.h"
#include "game/ecs/entities/factory/i_entity_factory.h"
#include "game/ecs/entities/users/i_entities_user_context.h"
#include "game/gameplay/modes/spawning/i_spawn_manager.h"
#include "game/network/core/network_time.h"
#include "game/network/session/session_controller.h"
#include "platform/base/random.h"
#include "platform/ecs/handle.h"
#include "platform/rx/subject.h"

namespace GameCore::Entities::Management {

// A registered entity is in _entities, in its creator's list in _entityByTag and in _entityToTag,
// and this last map decides whether it counts as registered. RegisterEntity and UnregisterEntity
// change all three together. A dead entity stays registered, and is also in _diedEntities, until
// it is unregistered. Each pending respawn or destroy exists twice, as a callback in the scheduler
// and as a record in a queue here, and cancelling it must remove both.
template <class TEntity>
class EntitiesUserContext final : public IEntitiesUserContext<TEntity>, public Engine::Tracked {
    using Base = IEntitiesUserContext<TEntity>;
    using DebugLog = Logging::DebugLog;
    using LogCtg = Logging::LogCtg;
    using TimeKey = Utility::Flow::Schedulers::TimeKey;
    using UpdateType = Utilities::TaskSchedulers::UpdateType;
    using ITickTaskScheduler = Utilities::TaskSchedulers::ITickTaskScheduler;
    using INetworkTimeManager = GameCore::Network::NetworkTime::INetworkTimeManager;
    using ISessionController = GameCore::Network::Sessions::Interfaces::ISessionController;
    using IEntityFactory = Network::Factories::IEntityFactory<TEntity>;

public:
    using typename Base::Buffer;
    using typename Base::Predicate;
    using typename Base::Stream;

    // Used for the destroy callbacks too. Schedule and Unschedule must name the same type, or a
    // key would be looked up in a scheduler that did not issue it.
    static constexpr UpdateType RespawnSchedulerType = UpdateType::Update;
    static constexpr float EntityDestroyDelay = 3;

    EntitiesUserContext(UserId user, IEntityController<TEntity>& entityController,
                        SpawnManagement::ISpawnManager& spawnManager, ITickTaskScheduler& taskScheduler,
                        INetworkTimeManager& timeManager, ISessionController& sessionController,
                        const std::vector<IEntityCreator<TEntity>*>& entityCreators, IEntityFactory& entityFactory)
        : _taskScheduler(taskScheduler),
          _spawnManager(spawnManager),
          _entityController(entityController),
          _timeManager(timeManager),
          _sessionController(sessionController),
          _entityFactory(entityFactory),
          _user(user),
          _isLocalUser(user == sessionController.LocalPlayerId()),
          _isBot(user.Tag == GameCore::Network::UserTag::Bot) {
        // Only the pointers are kept, so the creators must outlive this context, as must the
        // services held by reference.
        for (IEntityCreator<TEntity>* creator : entityCreators) _creators.Add(CreatorIdOf(creator->Tag()), creator);
    }

    UserId User() const override { return _user; }
    std::string ToString() const { return Engine::Format("{0} [{1}]", "EntitiesUserContext", _user); }

    // Returns null for an unknown creator, before anything is made. Otherwise the entity is
    // filled, then published, then registered, so handlers of its addition see a complete and
    // published entity.
    TEntity* CreateEntity(uint32_t creatorId, Engine::Vector3 position, Engine::Vector3 lookDirection) override {
        IEntityCreator<TEntity>* creator = _creators.GetValueOrDefault(creatorId);
        if (!creator) {
            DebugLog::ErrorFormat(LogCtg::EntityManager, "Avatar creator \"{0:X}\" not found", creatorId);
            return nullptr;
        }
        const float now = GameTime();
        uint16_t networkId = 0;
        TEntity& blank =
            _entityFactory.CreateBlank(_user, Network::Factories::Registry::OwnershipType::OneTime, networkId);
        creator->FillBlank(blank, networkId, now, position, lookDirection);
        _entityFactory.Publish();
        RegisterEntity(blank, creatorId);
        return &blank;
    }

    // Somewhere on a small circle, so that those who share a spawn point do not start inside each other.
    TEntity* CreateEntityBySpawnManager(uint32_t creatorId) override {
        const SpawnManagement::SpawnPointInfo point = _spawnManager.GetSpawnPointForPlayer(_user);
        // Normalizing puts the offset on the rim of the circle. A direction of (0.6, 0.8) gives
        // (0.3, 0.4), so a point at (10, 0, 4) becomes (10.3, 0, 4.4).
        const Engine::Vector2 offset = SpawnRadius * Engine::Normalized(Engine::Random::Shared().InsideUnitCircle());
        return CreateEntity(creatorId, point.Position() + Engine::Vector3(offset.x, 0, offset.y),
                            Engine::Euler(0, point.Rotation(), 0) * Engine::Axis::Forward);
    }

    // Refuses an entity that is not registered here or is already dead, and changes nothing then.
    // On the managing client it also returns false when the entity has no respawn time, but by
    // then the death has been recorded and announced, and neither a respawn nor a destroy is
    // scheduled.
    bool TryMarkAsDied(TEntity& entity) override {
        uint32_t creatorId = 0;
        if (!_entityToTag.TryGetValue(&entity, creatorId))
            return Refuse("Can`t get entity tag for entity: " + entity.FullName());
        if (std::ranges::count(_diedEntities, &entity))
            return Refuse("Entity " + entity.FullName() + " already marked as died.");

        // Recorded before the handlers run, so a handler that reports the same death again is
        // refused.
        _diedEntities.push_back(&entity);
        _diedCommand.Execute({creatorId, &entity});
        this->EntityDied(entity, _user);
        // The other clients announce the death as well, but leave its consequences to the managing
        // one.
        if (!IsManagedHere()) return true;

        float respawnTime = 0;
        if (!_entityController.TryGetRespawnTime(entity, respawnTime)) {
            return Refuse("Can`t get respawn time from entity " + entity.FullName() + ".");
        }
        // For a death at 100 with a respawn time of 5, the body goes at 103 and the new entity
        // comes at 105. With a respawn time of 2 the new one comes at 102, and both exist for a
        // second.
        ScheduleRespawn(creatorId, GameTime() + respawnTime);
        ScheduleDestroy(creatorId, entity, GameTime() + EntityDestroyDelay);
        return true;
    }

    int Collect(const Predicate& predicate, Buffer& buffer) const override {
        return CollectFrom(_entities, predicate, buffer);
    }

    int Collect(uint32_t creatorId, const Predicate& predicate, Buffer& buffer) const override {
        return CollectFrom(EntitiesOf(creatorId), predicate, buffer);
    }

    int GetLastEntity(const Predicate& predicate, TEntity*& entity) const override {
        return LastFrom(_entities, predicate, entity);
    }

    int GetLastEntity(uint32_t creatorId, const Predicate& predicate, TEntity*& entity) const override {
        return LastFrom(EntitiesOf(creatorId), predicate, entity);
    }

    // Unregisters first, so the handlers of the removal run before the controller is told to
    // destroy the entity. An entity of another context is left alone, with an error in the log.
    void DestroyEntity(TEntity& entity) override {
        if (UnregisterEntity(entity))
            _entityController.SetDestroy(entity);
        else
            DebugLog::Error(LogCtg::EntityManager,
                            "Can`t destroy entity " + entity.FullName() + " for " + ToString() + ".");
    }

    void DestroyAll() override {
        // Walks a copy, because each DestroyEntity erases from _entities.
        for (TEntity* entity : Buffer(_entities)) DestroyEntity(*entity);
    }

    void RegisterEntity(TEntity& entity, uint32_t creatorId) override {
        _entityToTag.Add(&entity, creatorId);  // First, because it refuses a duplicate.
        _entities.push_back(&entity);
        // Leaves an existing list as it is, so the lookup on the next line succeeds for the first
        // entity of a creator and for later ones.
        _entityByTag.TryAdd(creatorId, {});
        _entityByTag.GetValue(creatorId).push_back(&entity);
        // Paired with UserRelease in UnregisterEntity, with this context as the owner in both.
        entity.UserRetain(this);
        _addedCommand.Execute({creatorId, &entity});
        this->EntityAdded(entity, _user);
    }

    bool UnregisterEntity(TEntity& entity) override {
        uint32_t creatorId = 0;
        // Taken out before any handler runs, so a nested call for the same entity returns false
        // and does not announce the removal twice.
        if (!_entityToTag.TryGetAndRemove(&entity, creatorId)) return false;
        // An entity removed before its destroy time must not leave a callback and a record behind.
        RemoveFromDestroyQueue(entity);
        // Holds the entity past the release on the next line, because the handlers below still
        // receive it.
        const Ecs::Handle<TEntity> held(entity);
        entity.UserRelease(this);
        std::erase(_entities, &entity);
        std::erase(_diedEntities, &entity);
        std::erase(_entityByTag.GetValue(creatorId), &entity);
        _removeCommand.Execute({creatorId, &entity});
        this->EntityRemoved(entity, _user);
        return true;
    }

    // An infinite time makes every queued record count as due, which empties the queue in one
    // call; the callbacks are then removed by the keys in the records. Pending destroys are not
    // touched, so the dead are still cleared away.
    void CancelAllRespawn() override {
        std::vector<RespawnRecord> pending;
        _respawnQueue.RemoveOlder(Engine::Infinity, pending);
        for (const RespawnRecord& record : pending) {
            if (!Unschedule(record.TimeKey)) DebugLog::Warning(LogCtg::EntityManager, "Can`t remove scheduled record.");
        }
    }

    Stream WhenAdded() const override { return All(_addedCommand); }
    Stream WhenAdded(uint32_t creatorId) const override { return Only(_addedCommand, creatorId); }
    Stream WhenRemoved() const override { return All(_removeCommand); }
    Stream WhenRemoved(uint32_t creatorId) const override { return Only(_removeCommand, creatorId); }
    Stream WhenDied() const override { return All(_diedCommand); }
    Stream WhenDied(uint32_t creatorId) const override { return Only(_diedCommand, creatorId); }

private:
    static constexpr float SpawnRadius = 0.5f;

    template <class TKey, class TValue>
    using Map = Utility::Collections::CustomDictionary<TKey, TValue>;
    template <class T>
    using TimeDeque = Utility::Flow::Schedulers::TimeDeque<T>;

    // Carries the creator id next to the entity so that Only can filter by it before All reduces
    // the change to the entity.
    struct Change {
        uint32_t CreatorId;
        TEntity* Entity;
    };

    // `TimeKey` is that of the scheduled callback, here and below.
    struct RespawnRecord {
        // The creator is all that a respawn needs to know, so it does not depend on the dead
        // entity, which may be gone by then.
        uint32_t CreatorId = 0;
        Utility::Flow::Schedulers::TimeKey TimeKey;

        bool operator==(const RespawnRecord&) const = default;
        std::string ToString() const {
            return Engine::Format("{0}: {1}, {2}: {3}", "CreatorId", CreatorId, "TimeKey", TimeKey);
        }
    };

    struct DestroyRecord {
        uint32_t CreatorId = 0;
        Utility::Flow::Schedulers::TimeKey TimeKey;
        Ecs::Handle<TEntity> Entity;

        bool operator==(const DestroyRecord&) const = default;
        std::string ToString() const {
            return Engine::Format("{0}: {1}, {2}: {3}, {4}: {5}", "CreatorId", CreatorId, "TimeKey", TimeKey, "Entity",
                                  Entity->FullName());
        }
    };

    // The two keys needed to call off a destroy: one finds the callback in the scheduler, the
    // other the record in _destroyQueue.
    struct TimeRecord {
        TimeKey SchedulerTimeKey;
        TimeKey QueueTimeKey;

        bool operator==(const TimeRecord&) const = default;
    };

    float GameTime() const { return _timeManager.GetTime(::Common::GameTimer::Game); }

    // The two flags are fixed at construction, but the manager of a bot is asked for on each call.
    bool IsManagedHere() const {
        return _isLocalUser ||
               (_isBot && _sessionController.BotManager().IsBotManager(_user, _sessionController.LocalPlayerId()));
    }

    // The scheduler counts on another clock, so rounding can bring a check a hair before `time`. It must still find its
    // record.
    TimeKey Schedule(float time, void (EntitiesUserContext::*check)(float)) {
        // A check set for 103 that runs when the game clock reads 102.99 gets 103; one that runs
        // at 103.02 gets 103.02.
        const auto run = [this, time, check] { (this->*check)(std::max(GameTime(), time)); };
        return _timeManager.GetTimer(::Common::GameTimer::Game)->Schedule(RespawnSchedulerType, time, {this, run});
    }

    bool Unschedule(const TimeKey& key) { return _taskScheduler.GetScheduler(RespawnSchedulerType).TryRemove(key); }

    void ScheduleRespawn(uint32_t creatorId, float time) {
        // The callback is scheduled before the insert because its key is part of the record.
        _respawnQueue.Insert(time, {creatorId, Schedule(time, &EntitiesUserContext::OnRespawnCheck)});
    }

    void ScheduleDestroy(uint32_t creatorId, TEntity& entity, float time) {
        // A handler of the death may have unregistered it.
        if (!_entityToTag.ContainsKey(&entity)) return;
        const TimeKey scheduled = Schedule(time, &EntitiesUserContext::OnDestroyCheck);
        // The insert yields the queue's own key, which is stored with the scheduler's so that
        // RemoveFromDestroyQueue can undo both.
        _destroyEntityToTime.Add(&entity, {scheduled, _destroyQueue.Insert(time, {creatorId, scheduled, entity})});
    }

    void OnRespawnCheck(float time) {
        for (const RespawnRecord& record : TakeDue(_respawnQueue, time, "OnRespawnCheck"))
            CreateEntityBySpawnManager(record.CreatorId);
    }

    void OnDestroyCheck(float time) {
        for (const DestroyRecord& record : TakeDue(_destroyQueue, time, "OnDestroyCheck")) {
            // Must come before DestroyEntity, which reaches RemoveFromDestroyQueue. That would
            // otherwise find the entry, try to remove a callback and a record that are already
            // used up, and log warnings.
            _destroyEntityToTime.Remove(record.Entity);
            DestroyEntity(*record.Entity);
        }
    }

    void RemoveFromDestroyQueue(TEntity& entity) {
        TimeRecord keys;
        // Nothing is pending for a living entity, for one whose destroy check is running, or on a
        // client that does not manage the user.
        if (!_destroyEntityToTime.TryGetAndRemove(&entity, keys)) return;
        if (!Unschedule(keys.SchedulerTimeKey))
            DebugLog::Warning(LogCtg::EntityManager, "Can`t remove scheduled destroy callback.");
        if (!_destroyQueue.TryRemove(keys.QueueTimeKey))
            DebugLog::Warning(LogCtg::EntityManager, "Can`t remove queued destroy callback.");
    }

    // Each check expects to find its own record and no other.
    template <class Record>
    static std::vector<Record> TakeDue(TimeDeque<Record>& queue, float time, const char* check) {
        // Another number of records is only logged, and all that are due are returned. If checks
        // for 103 and 103.01 both run at 103.02, the first takes both records and the second none:
        // two warnings, but each record is handled once.
        std::vector<Record> due;
        queue.RemoveOlder(time, due);
        if (due.size() == 1) return due;
        std::string records;
        for (const Record& record : due) records += (records.empty() ? "" : ", ") + record.ToString();
        DebugLog::WarningFormat("({0}) Take by time slice({1}): {2}, {3}", check, time, due.size(), records);
        return due;
    }

    // A view into the stored list, empty for a creator without one. It is valid only until that
    // list changes, so a predicate run over it must not register or unregister entities.
    std::span<TEntity* const> EntitiesOf(uint32_t creatorId) const {
        const Buffer* entities = _entityByTag.Find(creatorId);
        return entities ? std::span(*entities) : std::span<TEntity* const>();
    }

    static int CollectFrom(std::span<TEntity* const> entities, const Predicate& predicate, Buffer& buffer) {
        // The buffer is added to, not cleared. With 2 entries before and 3 matches it ends with 5,
        // and the result is 3.
        const size_t before = buffer.size();
        for (TEntity* entity : entities) {
            if (predicate(*entity)) buffer.push_back(entity);
        }
        return static_cast<int>(buffer.size() - before);
    }

    // Returns how many entities match, not an index, and sets `last` to the match registered
    // latest. Without a match these are 0 and null.
    static int LastFrom(std::span<TEntity* const> entities, const Predicate& predicate, TEntity*& last) {
        last = nullptr;
        int count = 0;
        for (TEntity* entity : entities) {
            if (!predicate(*entity)) continue;
            last = entity;
            ++count;
        }
        return count;
    }

    static Stream All(const Rx::Observable<Change>& changes) {
        return changes.Select([](const Change& change) { return change.Entity; });
    }

    static Stream Only(const Rx::Observable<Change>& changes, uint32_t creatorId) {
        return All(changes.Where([creatorId](const Change& change) { return change.CreatorId == creatorId; }));
    }

    // Logs the reason and gives the false that the caller passes on, so a refusal fits in one
    // return statement.
    static bool Refuse(const std::string& warning) {
        DebugLog::Warning(LogCtg::Entities, warning);
        return false;
    }

    ITickTaskScheduler& _taskScheduler;
    SpawnManagement::ISpawnManager& _spawnManager;
    IEntityController<TEntity>& _entityController;
    INetworkTimeManager& _timeManager;
    ISessionController& _sessionController;
    IEntityFactory& _entityFactory;
    UserId _user;
    bool _isLocalUser;
    bool _isBot;

    Map<uint32_t, IEntityCreator<TEntity>*> _creators;
    Buffer _entities;
    Buffer _diedEntities;
    // A creator's list stays in the map when its last entity leaves, so UnregisterEntity can rely
    // on finding it.
    Map<uint32_t, Buffer> _entityByTag;
    Map<TEntity*, uint32_t> _entityToTag;

    TimeDeque<RespawnRecord> _respawnQueue;
    TimeDeque<DestroyRecord> _destroyQueue;
    // Has an entry only while a destroy is pending. The key is a bare pointer; the handle is in
    // the matching record of _destroyQueue.
    Map<TEntity*, TimeRecord> _destroyEntityToTime;

    // Each of the three commands fires just before the matching event of the base class, so stream
    // subscribers hear of a change ahead of event handlers.
    Rx::ReactiveCommand<Change> _addedCommand;
    Rx::ReactiveCommand<Change> _removeCommand;
    Rx::ReactiveCommand<Change> _diedCommand;
};

}
