/*
 * Shows the items of a collection binder as pooled views and keeps them in step with its events.
 * On enable a view subscribes and then replays the items already there; on disable it unsubscribes
 * and gives its views back. Show rents a view, sets its context and puts it at its list position,
 * and TakeBack undoes this. The grouped variant picks a pool by place in the list, so each
 * addition or removal is followed by a pass that swaps the views whose place has changed kind.
 */
#include "game/ui/binding/collections/collection_view.h"

#include "platform/assets/registry.h"

namespace GameCore::UserInterfaceFramework::Binder::Collections {

void CollectionViewBase::OnAwake() {
    _binder = GetComponentInParent<ICollectionBinder>(Engine::Search::IncludeInactive);
    if (!_binder) throw Engine::InvalidOperationError("The collection view on '" + Name() + "' has no binder");
}

void CollectionViewBase::OnEnable() {
    _subscriptions.Add(_binder->ItemAdded.Add(this, &CollectionViewBase::OnItemAdded));
    _subscriptions.Add(_binder->ItemRemoved.Add(this, &CollectionViewBase::OnItemRemoved));
    _subscriptions.Add(_binder->ItemReplaced.Add(this, &CollectionViewBase::OnItemReplaced));
    _subscriptions.Add(_binder->Clear.Add(this, &CollectionViewBase::OnClear));
}

void SimpleCollectionView::OnAwake() {
    CollectionViewBase::OnAwake();
    _pool = MakePool(_template, _contentPanel, _poolRoot);
}

void SimpleCollectionView::OnEnable() {
    CollectionViewBase::OnEnable();
    // OnDisable empties the list, so this replay starts from nothing and index i is the next free
    // place.
    for (int i = 0; i < ItemCount(); ++i) OnItemAdded(i, Binder()[i]);
}

void SimpleCollectionView::OnDisable() {
    CollectionViewBase::OnDisable();
    OnClear();
}

void SimpleCollectionView::OnItemReplaced(int idx, const BindContextPtr& bindContext) {
    Elements.at(idx)->ResetView();
    Elements[idx]->SetContext(bindContext.get());
}

void SimpleCollectionView::OnClear() {
    // Elements is emptied before the first view goes back, so code that runs during the return
    // finds no half-cleared list.
    for (const auto& view : std::exchange(Elements, {})) ReturnViewElement(view);
}

std::unique_ptr<SimpleCollectionView::Pool> SimpleCollectionView::MakePool(const Engine::Ref<ViewElement>& original,
                                                                           const Pool::Root& contentPanel,
                                                                           const Pool::Root& poolRoot) const {
    if (!original) throw Engine::InvalidOperationError("The collection view on '" + Name() + "' has no template");
    const Pool::Root own = GetTransform();
    return std::make_unique<Pool>(original, contentPanel ? contentPanel : own, poolRoot ? poolRoot : own);
}

void SimpleCollectionView::Show(int idx, Pool& pool, const BindContextPtr& bindContext) {
    const Engine::Ref<ViewElement> view = pool.Rent();
    view->SetContext(bindContext.get());
    Elements.insert(Elements.begin() + idx, view);

    // Templates and idle views may share the parent, so a place is found by the neighbour and not by the index.
    Engine::Node& node = view->GetNode();
    // Moved to the end first, because a node that comes from in front of its neighbour would land
    // behind it. With siblings [view, template, next], next is at 2, and setting the view to 2
    // gives [template, next, view]. From the end, next is at 1 and the view goes right in front of
    // it.
    node.SetAsLastSibling();
    if (idx + 1 == std::ssize(Elements)) return;
    const Engine::Node& next = Elements[idx + 1]->GetNode();
    // Under another parent the neighbour's index says nothing about this one, and the view stays
    // last.
    if (next.Parent() == node.Parent()) node.SetSiblingIndex(next.SiblingIndex());
}

void SimpleCollectionView::TakeBack(int idx, Pool& pool) {
    const Engine::Ref<ViewElement> view = Elements.at(idx);
    Elements.erase(Elements.begin() + idx);
    Release(view, pool);
}

// The views go first when the whole tree is destroyed.
void SimpleCollectionView::Release(const Engine::Ref<ViewElement>& view, Pool& pool) {
    if (!view) return;
    view->ResetView();
    pool.Return(view);
}
REGISTER_TYPE(SimpleCollectionView)

struct CollectionTemplateInfo {
    STORED_FIELDS(Template, TemplatePool, TemplateContentPanel)
    Engine::Ref<ViewElement> Template;
    Engine::Ref<Engine::Transform> TemplatePool, TemplateContentPanel;
};

// Gives the first item, the last, and one that is alone a template of their own; the inherited one serves the rest.
class GroupCollectionView final : public SimpleCollectionView {
public:
    STORED_FIELDS_WITH(SimpleCollectionView, _firstTemplateInfo, _lastTemplateInfo, _singleTemplateInfo)

private:
    // From is the pool the view must go back to. Context is kept because Restyle shows an item
    // again, and during a move the binder already has its final order while this list does not.
    struct Shown {
        Pool* From;
        BindContextPtr Context;
    };

    void OnAwake() override {
        SimpleCollectionView::OnAwake();
        // MakePool throws without a template, so all three extra templates are required, even for
        // a list that stays short.
        _firstViewPool = PoolOf(_firstTemplateInfo);
        _lastViewPool = PoolOf(_lastTemplateInfo);
        _singleViewPool = PoolOf(_singleTemplateInfo);
    }

    void OnItemAdded(int idx, const BindContextPtr& bindContext) override {
        Pool& pool = PoolFor(idx, std::ssize(_shown) + 1);
        _shown.insert(_shown.begin() + idx, {&pool, bindContext});
        Show(idx, pool, bindContext);
        // With A alone in the single template, adding B behind it rents from the last pool, and
        // this pass moves A to the first.
        Restyle();
    }

    void OnItemRemoved(int idx) override {
        Drop(idx);
        Restyle();
    }

    void OnItemReplaced(int idx, const BindContextPtr& bindContext) override {
        _shown.at(idx).Context = bindContext;
        SimpleCollectionView::OnItemReplaced(idx, bindContext);
    }

    // The inherited version would return each view to _pool, whatever pool it came from.
    void OnClear() override {
        while (!_shown.empty()) Drop(static_cast<int>(_shown.size()) - 1);
    }

    void Drop(int idx) {
        TakeBack(idx, *_shown.at(idx).From);
        _shown.erase(_shown.begin() + idx);
    }

    // Swaps the views whose place in the list now asks for another template.
    void Restyle() {
        for (int i = 0; i < std::ssize(_shown); ++i) {
            Pool& wanted = PoolFor(i, std::ssize(_shown));
            if (_shown[i].From == &wanted) continue;
            TakeBack(i, *std::exchange(_shown[i].From, &wanted));
            Show(i, wanted, _shown[i].Context);
        }
    }

    Pool& PoolFor(int idx, std::ptrdiff_t count) const {
        // Tested first, since a lone item is both first and last. Two items take the first and
        // last templates, and the inherited one comes in from three items on.
        if (count == 1) return *_singleViewPool;
        return idx == 0 ? *_firstViewPool : idx == count - 1 ? *_lastViewPool : *_pool;
    }

    std::unique_ptr<Pool> PoolOf(const CollectionTemplateInfo& info) const {
        return MakePool(info.Template, info.TemplateContentPanel, info.TemplatePool);
    }

    CollectionTemplateInfo _firstTemplateInfo, _lastTemplateInfo, _singleTemplateInfo;
    std::unique_ptr<Pool> _firstViewPool, _lastViewPool, _singleViewPool;
    std::vector<Shown> _shown;
};
REGISTER_TYPE(GroupCollectionView)

}
