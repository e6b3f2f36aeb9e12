#include "engine/render/render_registry.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/screen_pass.h"
#include "engine/render/sorting_group.h"
#include "engine/render/world_renderer.h"

namespace eng {

namespace {

// Everything registered leaves when its engine destroys its objects, and the renderer
// resets the screen size, so an entry outliving its engine is as good as new for a
// later engine at the same address.
// Insertion sort that starts from the last order; it gives up after `budget` moves,
// leaving the rest to a full sort. Returns the moves made, or budget+1 when it gave up.
template <class T, class Less>
size_t settle(std::vector<T>& v, Less less, size_t budget) {
    size_t moves = 0;
    for (size_t i = 1; i < v.size(); ++i) {
        if (!less(v[i], v[i - 1])) continue;
        T item = v[i];
        size_t j = i;
        while (j > 0 && less(item, v[j - 1])) {
            v[j] = v[j - 1];
            --j;
            if (++moves > budget) {
                v[j] = item;
                std::sort(v.begin(), v.end(), less);
                return budget + 1;
            }
        }
        v[j] = item;
    }
    return moves;
}

} // namespace

void RenderRegistry::setScreenSize(Vec2 size) {
    screenSize_ = size;
    for (Camera* c : cameras_) c->fitScreen(size);
}

void RenderRegistry::add(WorldRenderer& renderer) {
    if (renderer.slot_ != WorldRenderer::kNotListed) return;
    renderer.slot_ = renderers_.size();
    renderers_.push_back(&renderer);
}

void RenderRegistry::remove(WorldRenderer& renderer) {
    if (renderer.slot_ == WorldRenderer::kNotListed) return;
    renderers_[renderer.slot_] = nullptr; // compacted at the next sort, keeping the order
    renderer.slot_ = WorldRenderer::kNotListed;
    // Headless, nothing sorts: close the holes once they are as many as the live
    // entries, which keeps removal cheap on average and the list bounded.
    constexpr size_t kFewHoles = 64;
    if (++holes_ > kFewHoles && holes_ * 2 > renderers_.size()) closeHoles();
}

void RenderRegistry::closeHoles() {
    std::erase(renderers_, nullptr);
    for (size_t i = 0; i < renderers_.size(); ++i) renderers_[i]->slot_ = i;
    holes_ = 0;
}

void RenderRegistry::add(SortingGroup& group) {
    if (group.slot_ != SortingGroup::kNotListed) return;
    group.slot_ = groups_.size();
    groups_.push_back(&group);
    groupOf_.emplace(&group.object(), &group);
}

void RenderRegistry::remove(SortingGroup& group) {
    if (group.slot_ == SortingGroup::kNotListed) return;
    size_t slot = group.slot_;
    groups_[slot] = groups_.back();
    groups_[slot]->slot_ = slot;
    groups_.pop_back();
    group.slot_ = SortingGroup::kNotListed;
    auto it = groupOf_.find(&group.object());
    if (it != groupOf_.end() && it->second == &group) {
        groupOf_.erase(it);
        // Another group on the same object takes over.
        for (SortingGroup* g : groups_) {
            if (&g->object() == &group.object()) {
                groupOf_.emplace(&g->object(), g);
                break;
            }
        }
    }
}

void RenderRegistry::add(Camera& camera) {
    if (camera.slot_ != Camera::kNotListed) return;
    camera.slot_ = cameras_.size();
    cameras_.push_back(&camera);
    camera.fitScreen(screenSize_);
}

void RenderRegistry::remove(Camera& camera) {
    if (camera.slot_ == Camera::kNotListed) return;
    cameras_.erase(cameras_.begin() + std::ptrdiff_t(camera.slot_));
    camera.slot_ = Camera::kNotListed;
    for (size_t i = 0; i < cameras_.size(); ++i) cameras_[i]->slot_ = i;
}

void RenderRegistry::add(ScreenPass& pass) {
    if (std::find(passes_.begin(), passes_.end(), &pass) != passes_.end()) return;
    pass.passSequence_ = nextPassSequence_++;
    passes_.push_back(&pass);
}

void RenderRegistry::remove(ScreenPass& pass) { std::erase(passes_, &pass); }

SortKey RenderRegistry::keyOf(const WorldRenderer& renderer) const {
    SortKey key;
    const Object& self = renderer.object();
    if (!groupOf_.empty()) {
        // Outermost group first.
        const SortingGroup* chain[8];
        int n = 0;
        for (const Object* o = &self; o; o = o->parent()) {
            auto it = groupOf_.find(o);
            if (it != groupOf_.end() && n < 8) chain[n++] = it->second;
        }
        for (int i = n - 1; i >= 0; --i) {
            const SortingGroup& g = *chain[i];
            key.push({g.sortingLayer, g.sortingOrder, g.object().position().z, g.sequence()});
        }
    }
    key.push({renderer.sortingLayer, renderer.sortingOrder, self.position().z, renderer.sequence()});
    return key;
}

const std::vector<WorldRenderer*>& RenderRegistry::sortedRenderers() {
    std::erase(renderers_, nullptr);
    holes_ = 0;
    for (WorldRenderer* r : renderers_) r->sortKey_ = keyOf(*r);
    auto less = [](const WorldRenderer* a, const WorldRenderer* b) { return a->sortKey_ < b->sortKey_; };
    size_t budget = 4 * renderers_.size() + 64;
    lastMoves_ = settle(renderers_, less, budget);
    lastFull_ = lastMoves_ > budget;
    for (size_t i = 0; i < renderers_.size(); ++i) renderers_[i]->slot_ = i;
    return renderers_;
}

const std::vector<Camera*>& RenderRegistry::cameras() {
    auto less = [](const Camera* a, const Camera* b) {
        return a->depth != b->depth ? a->depth < b->depth : a->sequence() < b->sequence();
    };
    if (!std::is_sorted(cameras_.begin(), cameras_.end(), less)) {
        std::sort(cameras_.begin(), cameras_.end(), less);
        for (size_t i = 0; i < cameras_.size(); ++i) cameras_[i]->slot_ = i;
    }
    return cameras_;
}

Camera* RenderRegistry::mainCamera() {
    const auto& list = cameras();
    return list.empty() ? nullptr : list.front();
}

const std::vector<ScreenPass*>& RenderRegistry::screenPasses() {
    auto less = [](const ScreenPass* a, const ScreenPass* b) {
        if (a->belowWorld != b->belowWorld) return a->belowWorld;
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return a->passSequence_ < b->passSequence_;
    };
    if (!std::is_sorted(passes_.begin(), passes_.end(), less)) std::sort(passes_.begin(), passes_.end(), less);
    return passes_;
}

} // namespace eng
