/*
 * Checks the dependency container through a journal in which services write down their making,
 * their calls and their end, so that a test can compare whole sequences. Bindings only describe
 * services; making them happens on a request or in Start, and their constructors state what they
 * need. Containers form a tree in which a child also finds the services of its parent. Disposing
 * calls the services at once, but objects that the container holds are freed in Loop::Step, so
 * tests on freeing take a step first.
 */
#include "platform/di/container.h"

#include <gmock/gmock.h>

#include <climits>

#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/base/loop.h"
#include "platform/di/tick_manager.h"

namespace ContainerTest {

using namespace Di;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

// A type of its own, so that the container can pass it by type to every service that asks for a
// Journal.
struct Journal : std::vector<std::string> {};

struct IShape {
    virtual ~IShape() = default;
    virtual char Name() const = 0;
};

struct IRoundShape : IShape {};

// Padded in front, so that a missing pointer adjustment shows.
template <char Letter>
class Service : public Engine::Tracked,
                public IInitializable,
                public ITickable,
                public ILateTickable,
                public IDisposable,
                public IRoundShape {
public:
    // Keeps only a reference, so the journal has to outlive the service, whose destructor writes
    // to it as well.
    explicit Service(Journal& journal) : _journal(journal) { Note("new "); }
    ~Service() override { Note("free "); }

    char Name() const override { return Letter; }
    void Initialize() override { Note("init "); }
    void Tick() override { Note("tick "); }
    void LateTick() override { Note("late "); }
    void Dispose() override { Note("dispose "); }

private:
    void Note(const char* what) { _journal.push_back(what + std::string(1, Letter)); }

    Journal& _journal;
};

using A = Service<'a'>;
using B = Service<'b'>;
using C = Service<'c'>;

// Stays incomplete on purpose: asking for a pointer to it or using it as a template argument must
// work without its definition.
class NeverDefined;

struct Consumer {
    // Shows each kind of dependency: a reference must be found, a pointer may be null, a vector
    // gathers every binding of the contract, and the container passed in is the one that makes the
    // object.
    Consumer(B&, const A&, NeverDefined* optional, const std::vector<IShape*>& shapes, Container& container)
        : Optional(optional), Maker(container) {
        for (IShape* shape : shapes) Shapes += shape->Name();
    }

    NeverDefined* Optional;
    Container& Maker;
    std::string Shapes;
};

struct NeedsShape {
    explicit NeedsShape(IShape& shape) : Shape(shape) {}
    IShape& Shape;
};

struct Containers : testing::Test {
    Containers() { root->BindInstance(journal); }
    // The step frees what the disposed container still holds, while the journal is alive.
    ~Containers() override {
        root->Dispose();
        Engine::Loop::Step();
    }

    // Declared before the container so that it is destroyed after it.
    Journal journal;
    std::shared_ptr<Container> root = std::make_shared<Container>();
};

TEST_F(Containers, ConstructorStatesTheDependencies) {
    root->Bind<A>().As<IShape>();
    root->Bind<B>().As<IShape>();
    const auto child = root->CreateChild();
    child->Bind<C>().Only<IShape>();
    child->Bind<Consumer>();
    EXPECT_THAT(journal, ElementsAre());

    const Consumer& consumer = child->Resolve<Consumer>();

    // Services are made in the order of the constructor's parameters: B, then A, and C only when
    // the list of shapes is gathered.
    EXPECT_THAT(journal, ElementsAre("new b", "new a", "new c"));
    // The child's own shape comes first, then the parent's in binding order.
    EXPECT_EQ(consumer.Shapes, "cab");
    EXPECT_EQ(consumer.Optional, nullptr);
    EXPECT_EQ(&consumer.Maker, child.get());
    // Only leaves the class itself out, so C is found as an IShape but not as a C.
    EXPECT_EQ(child->TryResolve<C>(), nullptr);
    EXPECT_EQ(child->Resolve<IShape>().Name(), 'c');
    // The child answers with its own single shape, but in the root A and B both match and a single
    // request has no clear answer.
    EXPECT_THAT([&] { root->Resolve<IShape>(); }, ThrowsMessage<Engine::Error>(HasSubstr("More than one")));
}

struct Egg;
struct Hen {
    explicit Hen(Egg&) {}
};
struct Egg {
    explicit Egg(Hen&) {}
};

TEST_F(Containers, ErrorsNameTheChainAndLeaveTheContainerUsable) {
    root->Bind<Hen>();
    root->Bind<NeedsShape>();
    EXPECT_THAT(
        [&] { root->Resolve<Hen>(); },
        ThrowsMessage<Engine::Error>("No binding for ContainerTest::Egg: ContainerTest::Hen -> ContainerTest::Egg"));

    // With both bound, each needs the other. The chain in the error ends where it began, in place
    // of an endless recursion.
    root->Bind<Egg>();
    EXPECT_THAT([&] { root->Resolve<Hen>(); },
                ThrowsMessage<Engine::Error>(HasSubstr("Hen -> ContainerTest::Egg -> ContainerTest::Hen")));

    EXPECT_THROW(root->Resolve<NeedsShape>(), Engine::InvalidOperationError);
    root->Bind<A>().As<IShape>();
    // The same request that failed above succeeds once the shape is bound, so a failure must leave
    // no half-made state behind.
    EXPECT_EQ(root->Resolve<NeedsShape>().Shape.Name(), 'a');
}

TEST_F(Containers, AliasYieldsEverythingBehindItsTarget) {
    root->Bind<A>().Only<IRoundShape>();
    root->Bind<B>().Only<IRoundShape>();
    const auto child = root->CreateChild();
    child->BindAlias<IShape, IRoundShape>();

    const std::vector<IShape*> shapes = child->ResolveAll<IShape>();

    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0]->Name(), 'a');
    // Compared as IShape pointers: the alias hands out the very object of its target, not a second
    // one.
    EXPECT_EQ(shapes[1], root->ResolveAll<IRoundShape>()[1]);
}

TEST_F(Containers, IdentifierHidesTheClassButNotItsContracts) {
    root->Bind<A>().WithId("key").As<IShape>();
    root->BindAlias<IRoundShape, A>("key");

    // Asking for the class without the key finds nothing, although the contract needs no key and
    // gives the same object.
    EXPECT_EQ(root->TryResolve<A>(), nullptr);
    EXPECT_EQ(&root->Resolve<IShape>(), &root->Resolve<A>("key"));
    EXPECT_EQ(&root->Resolve<IRoundShape>(), &root->Resolve<A>("key"));
}

struct Capitalised : IRoundShape {
    // Asks for the contract that it decorates itself, so it has to be given the inner service and
    // not itself.
    explicit Capitalised(IRoundShape& inner) : Inner(inner) {}
    char Name() const override { return static_cast<char>(Inner.Name() - 'a' + 'A'); }
    IRoundShape& Inner;
};

TEST_F(Containers, DecoratorReachesAliasesButNotOtherContracts) {
    root->Bind<A>().As<IRoundShape, ITickable>();
    root->Decorate<IRoundShape, Capitalised>();
    root->BindAlias<IShape, IRoundShape>();

    EXPECT_EQ(root->Resolve<IShape>().Name(), 'A');
    EXPECT_EQ(&root->Resolve<IShape>(), &root->Resolve<IRoundShape>());
    // ITickable was not decorated and still leads to the plain A.
    EXPECT_EQ(&root->Resolve<ITickable>(), &root->Resolve<A>());
}

TEST_F(Containers, PerRequestObjectLivesAsLongAsItsOneConsumer) {
    root->Bind<A>().Only<IShape>();
    // Applies to NeedsShape alone; other requests for an IShape get the single A.
    root->Bind<B>().Only<IShape>().PerRequest().WhenInjectedInto<NeedsShape>();

    auto first = root->Instantiate<NeedsShape>();
    const auto second = root->Instantiate<NeedsShape>();
    EXPECT_NE(&first->Shape, &second->Shape);
    // Frees its B right away, without a step. The journal shows "free b" before A is made, while
    // the B of the second consumer lives on.
    first.reset();

    EXPECT_EQ(root->Resolve<IShape>().Name(), 'a');
    EXPECT_THAT(journal, ElementsAre("new b", "new b", "free b", "new a"));
}

template <class T>
struct Box {
    using OpenGeneric = void;
    explicit Box(Journal&) {}
};

TEST_F(Containers, OpenGenericServesEveryArgument) {
    root->BindGeneric<Box>(Lifetime::Single);
    const auto child = root->CreateChild();
    // The single lifetime holds for each argument: Box of int is one object for root and child,
    // while Box of NeverDefined is another.
    EXPECT_EQ(&child->Resolve<Box<int>>(), &root->Resolve<Box<int>>());
    EXPECT_NE(static_cast<void*>(&root->Resolve<Box<NeverDefined>>()), &root->Resolve<Box<int>>());

    child->BindGeneric<Box>(Lifetime::PerRequest);
    // The child's own binding goes before the parent's, and with it two requests give two objects.
    EXPECT_NE(&child->Resolve<Box<int>>(), &child->Resolve<Box<int>>());
}

struct Product : IInjectable, std::enable_shared_from_this<Product> {
    Product(int first, Journal& journal, const IShape& shape, int second, std::string text) : Log(journal) {
        Log.push_back(std::to_string(first) + shape.Name() + std::to_string(second) + text);
    }

    void Inject(Container&) override { Log.push_back("inject"); }
    // Tells whether a shared pointer already owns the object, which is so only after the
    // constructor has returned.
    void PostConstruct() { Log.push_back(weak_from_this().expired() ? "unowned" : "second step"); }

    Journal& Log;
};

TEST_F(Containers, ExplicitArgumentsGoToTheFirstParameterTheyFit) {
    const A shape(journal);
    root->BindFactory<Product, Product, int, int, const A&, const char*>();

    // 1 and 2 go to the two int parameters in turn, shape fits const IShape& and the characters
    // fit std::string. The journal is not among the arguments, so the container supplies it.
    root->Resolve<Factory<Product, int, int, const A&, const char*>>().Create(1, 2, shape, "!");

    // The first entry is from the local shape. Inject runs before PostConstruct, and by then the
    // product is owned.
    EXPECT_THAT(journal, ElementsAre("new a", "1a2!", "inject", "second step"));
    // No parameter of NeedsShape takes the float, and a leftover argument is an error instead of
    // being dropped.
    EXPECT_THROW(root->Instantiate<NeedsShape>(shape, 1.5f), Engine::ArgumentError);
}

TEST_F(Containers, GetterRunsOnEveryRequestAndChildCanWrapItsParent) {
    A a(journal);
    B b(journal);
    IRoundShape* current = &a;
    root->BindGetter<IRoundShape>([&](Container&) -> IRoundShape& { return *current; });
    const auto child = root->CreateChild();
    child
        ->BindMade<Capitalised>(
            [](Container& c) { return c.Instantiate<Capitalised>(c.Parent()->Resolve<IRoundShape>()); })
        .Only<IRoundShape>();

    EXPECT_EQ(child->Resolve<IRoundShape>().Name(), 'A');
    // The getter reads this variable on each request, so the root's next answer is B.
    current = &b;
    EXPECT_EQ(root->Resolve<IRoundShape>().Name(), 'b');
}

TEST_F(Containers, LifeCycleGoesByExecutionOrderThenBindingOrder) {
    root->Bind<A>().As<IInitializable, ITickable, ILateTickable, IDisposable>();
    root->Bind<B>().As<IInitializable, ITickable, IDisposable>().AtOnce();
    root->Bind<C>().As<IInitializable, ILateTickable, IDisposable>().ExecutionOrder(INT_MIN);

    root->Start();
    // B is made first because of AtOnce, the others in binding order. Initialising goes by
    // execution order, so C with the lowest value comes first, then A and B as bound.
    EXPECT_THAT(journal, ElementsAre("new b", "new a", "new c", "init c", "init a", "init b"));

    journal.clear();
    Engine::Loop::Step();
    // All ticks come before the first late tick; within the late ones C leads again.
    EXPECT_THAT(journal, ElementsAre("tick a", "tick b", "late c", "late a"));

    journal.clear();
    root->Dispose();
    // A second call does nothing, so each service is disposed once.
    root->Dispose();
    // The reverse of the order of initialising.
    EXPECT_THAT(journal, ElementsAre("dispose b", "dispose a", "dispose c"));

    journal.clear();
    Engine::Loop::Step();
    // The reverse of the order of making, which was B, A, C.
    EXPECT_THAT(journal, ElementsAre("free c", "free a", "free b"));
    EXPECT_THROW(root->Resolve<A>(), Engine::ObjectDisposedError);
}

TEST_F(Containers, CopiedBindingGivesEachChildItsOwnInstance) {
    root->Bind<A>().Only<IShape, IDisposable>().CopyIntoChildren();
    root->Bind<B>().As<IInitializable, IDisposable>();
    root->Start();
    const auto child = root->CreateChild();
    const auto grandchild = child->CreateChild();
    journal.clear();

    // Only the copied A is made here. B belongs to the root, which has started it, so it is
    // neither initialised nor disposed again by a grandchild.
    grandchild->Start();
    EXPECT_NE(&grandchild->Resolve<IShape>(), &root->Resolve<IShape>());
    grandchild->Dispose();

    // The root's A does not show up: disposing the grandchild reaches its own copy alone.
    EXPECT_THAT(journal, ElementsAre("new a", "dispose a"));
}

TEST_F(Containers, DisposedParentKeepsItsServicesUntilItsChildrenAreGone) {
    auto session = root->CreateChild();
    session->Bind<A>().As<IDisposable>();
    session->Initialize();
    const auto scene = session->CreateChild();
    scene->Bind<B>().AtOnce();
    scene->Start();

    session->Dispose();
    // Drops the test's hold on the session, so from here on only the scene can keep it and its
    // services alive.
    session.reset();
    Engine::Loop::Step();
    EXPECT_EQ(scene->Resolve<A>().Name(), 'a');

    scene->Dispose();
    Engine::Loop::Step();
    // A is disposed with its session but freed only after B, once the scene has gone. B was not
    // bound as IDisposable and so has no dispose entry.
    EXPECT_THAT(journal, ElementsAre("new a", "new b", "dispose a", "free b", "free a"));
}

struct Ticker : Engine::Tracked, ITickable {
    explicit Ticker(std::function<void()> tick) : OnTick(std::move(tick)) {}
    void Tick() override { OnTick(); }
    std::function<void()> OnTick;
};

TEST_F(Containers, TickListMayChangeDuringATick) {
    root->Start();
    TickManager& ticks = root->Resolve<TickManager>();
    A removed(journal);
    B added(journal);
    auto freed = std::make_unique<C>(journal);
    // Added first, so its tick runs while the other two are still waiting in the same pass.
    Ticker changer([&] {
        ticks.Remove(&changer);
        ticks.Remove(&removed);
        ticks.Add(&added);
        freed.reset();
    });
    ticks.Add(&changer);
    ticks.Add(&removed);
    ticks.Add(freed.get());
    journal.clear();

    Engine::Loop::Step();
    // Neither the removed nor the freed object is ticked any more in this pass, and the one just
    // added waits for the next frame.
    EXPECT_THAT(journal, ElementsAre("free c"));
    Engine::Loop::Step();
    EXPECT_THAT(journal, ElementsAre("free c", "tick b"));
}

TEST_F(Containers, ServiceMayDisposeItsContainerDuringATick) {
    // Bound before A, so the container is already disposed when A's turn would come.
    root->BindShared(std::make_shared<Ticker>([&] { root->Dispose(); })).As<ITickable>();
    root->Bind<A>().As<ITickable, IDisposable>();
    root->Start();

    Engine::Loop::Step();

    // There is no "tick a", and A is freed within the same step, after the tick that disposed the
    // container.
    EXPECT_THAT(journal, ElementsAre("new a", "dispose a", "free a"));
}

}  // namespace ContainerTest
