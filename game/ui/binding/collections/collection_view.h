// A collection view keeps one pooled item view for each item of the collection binder on or above its node.
#pragma once

#include "game/core/pooling/component_pool.h"
#include "game/ui/binding/collections/collection_binder.h"
#include "game/ui/routes/views/view_element.h"

namespace GameCore::UserInterfaceFramework::Binder::Collections {

using Views::ViewElement;

// Events arrive only between enable and disable, so a subclass has to read the binder's items
// afresh on enable. Overrides of the three lifecycle methods have to call these, which find the
// binder and manage the subscriptions.
class CollectionViewBase : public Engine::Component {
protected:
    void OnAwake() override;
    void OnEnable() override;
    void OnDisable() override { _subscriptions.Clear(); }

    virtual void OnItemReplaced(int idx, const BindContextPtr& bindContext) = 0;
    virtual void OnItemRemoved(int idx) = 0;
    virtual void OnItemAdded(int idx, const BindContextPtr& bindContext) = 0;
    virtual void OnClear() = 0;

    // Valid from OnAwake on, which throws when there is no binder.
    ICollectionBinder& Binder() const { return *_binder; }
    // Zero until the binder may be read; a binder that becomes ready later reports its items
    // through ItemAdded.
    int ItemCount() const { return _binder->Initialized() ? _binder->Count() : 0; }

private:
    Engine::Ref<ICollectionBinder> _binder;
    Rx::CompositeDisposable _subscriptions;
};

// Shows every item with one template.
class SimpleCollectionView : public CollectionViewBase {
public:
    STORED_FIELDS(_template, _poolRoot, _contentPanel)

protected:
    using Pool = Utility::Pooling::VessinComponentPool<ViewElement>;

    void OnAwake() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnItemReplaced(int idx, const BindContextPtr& bindContext) override;
    // Removal and addition here use only _pool; a subclass with more pools overrides them and
    // passes the right one.
    void OnItemRemoved(int idx) override { TakeBack(idx, *_pool); }
    void OnItemAdded(int idx, const BindContextPtr& bindContext) override { Show(idx, *_pool, bindContext); }
    void OnClear() override;

    // The view is not entered in Elements, so the caller has to keep it and hand it to
    // ReturnViewElement.
    Engine::Ref<ViewElement> RentViewElement() { return _pool->Rent(); }
    void ReturnViewElement(const Engine::Ref<ViewElement>& viewElement) { Release(viewElement, *_pool); }

    // Either parent is by default this node.
    std::unique_ptr<Pool> MakePool(const Engine::Ref<ViewElement>& original, const Pool::Root& contentPanel,
                                   const Pool::Root& poolRoot) const;
    void Show(int idx, Pool& pool, const BindContextPtr& bindContext);
    void TakeBack(int idx, Pool& pool);

    Engine::Ref<ViewElement> _template;
    Engine::Ref<Engine::Transform> _poolRoot, _contentPanel;
    // Built in OnAwake from the three stored fields above.
    std::unique_ptr<Pool> _pool;
    // Entry i shows item i.
    std::vector<Engine::Ref<ViewElement>> Elements;

private:
    static void Release(const Engine::Ref<ViewElement>& view, Pool& pool);
};

}
