// Trigger and contact pairs: read from Bullet's contact manifolds after each
// step, compared with the previous step's, and delivered as callbacks in a
// fixed order (see PhysicsWorld.h). Pairs are kept per actor: a rigid body
// with all its colliders is one actor, any other collider is one on its own,
// and every trigger is a volume of its own.
#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/RigidBody.h"

namespace eng::detail {

namespace {
// Points closer than this (or pushed apart by the solver) count as touching.
constexpr float kContactSlop = 0.01f;

// Orders by low, then high. triggerPairs_ must stay sorted this way, because findPair does a
// binary search on it and collectPairs merges it with the new list.
bool pairLess(const TriggerPair& a, const TriggerPair& b) { return a.low != b.low ? a.low < b.low : a.high < b.high; }
bool sameKey(const TriggerPair& a, const TriggerPair& b) { return a.low == b.low && a.high == b.high; }
bool contactLess(const ContactAccum& a, const ContactAccum& b) {
    return a.keyA != b.keyA ? a.keyA < b.keyA : a.keyB < b.keyB;
}

// Uses the velocity saved before the step, since the solver has already changed the current one by
// the time contacts are read. A collider without a body counts as still.
btVector3 velocityOf(const ColliderRecord& record) {
    return record.body ? record.body->preStepVelocity : btVector3(0, 0, 0);
}

// Points beyond the array's capacity are dropped, but they still compete for the strongest
// impulse. The colliders named for the pair may therefore come from a point that is not in the
// list.
void addPoint(ContactAccum& accum, const PointData& point) {
    if (accum.pointCount < static_cast<int>(accum.points.size())) accum.points[accum.pointCount++] = point;
    if (point.impulse > accum.strongest) {
        accum.strongest = point.impulse;
        accum.colliderA = point.a;
        accum.colliderB = point.b;
    }
}
}  // namespace

// Having a record is not enough: the serial must match too, so a collider that left and joined
// again under another serial is not taken for the one an event was about.
bool WorldImpl::isRegistered(const Collider& collider, std::uint64_t serial) {
    return collider.record_ && collider.record_->serial == serial;
}

// The result points into triggerPairs_, so it must be looked up again after anything that can add
// or remove pairs, such as a callback.
TriggerPair* WorldImpl::findPair(std::uint64_t low, std::uint64_t high) {
    TriggerPair key;
    key.low = low;
    key.high = high;
    auto it = std::lower_bound(triggerPairs_.begin(), triggerPairs_.end(), key, pairLess);
    return it != triggerPairs_.end() && sameKey(*it, key) ? &*it : nullptr;
}

// ---- reading the step ----

void WorldImpl::collectPairs() {
    triggerScratch_.clear();
    contacts_.clear();
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        // Bullet can keep a manifold for two objects whose bounds overlap although the shapes have
        // no contact points.
        if (count == 0) continue;
        // One manifold joins two collision objects, so one pair of actors.
        bool haveTrigger = false, haveContact = false;
        // True when body 1's actor has the smaller key and so becomes side A; signs and colliders
        // are then exchanged for each point below.
        bool swapped = false;
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // Looked up for each point, because the parts of a compound share one collision object
            // and the index tells which was hit.
            ColliderRecord* c0 = colliderAt(m->getBody0(), pt.m_index0);
            ColliderRecord* c1 = colliderAt(m->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0->role == Role::Parked || c1->role == Role::Parked) continue;
            // Exactly one side is a trigger here. Two triggers match neither this branch nor the
            // next, so they produce no pair.
            if (c0->trigger != c1->trigger) {
                // A trigger needs real overlap; merely touching at distance 0 does not count.
                if (pt.getDistance() >= 0.0f) continue;
                ColliderRecord* trigger = c0->trigger ? c0 : c1;
                ColliderRecord* other = c0->trigger ? c1 : c0;
                if (!haveTrigger) {
                    TriggerPair p;
                    p.triggerSerial = trigger->serial;
                    p.actorKey = other->actorKey();
                    // Sorting the two serials gives the pair a key that does not depend on which
                    // side is the trigger. Trigger 7 with actor 3 is stored as low 3, high 7, and
                    // the lower one is told first.
                    p.low = std::min(p.triggerSerial, p.actorKey);
                    p.high = std::max(p.triggerSerial, p.actorKey);
                    p.trigger = trigger;
                    p.rep = other;
                    triggerScratch_.push_back(p);
                    haveTrigger = true;
                } else if (other->serial < triggerScratch_.back().rep->serial) {
                    // Naming the collider with the lowest serial keeps the choice independent of
                    // the order of points in the manifold.
                    triggerScratch_.back().rep = other;
                }
            } else if (!c0->trigger) {
                // A gap of 0.02 with no impulse is skipped, but the same gap with an impulse above
                // zero is kept, since the solver did act on it.
                if (pt.getDistance() >= kContactSlop && pt.getAppliedImpulse() <= 0.0f) continue;
                if (!haveContact) {
                    ContactAccum a;
                    const std::uint64_t k0 = c0->actorKey(), k1 = c1->actorKey();
                    // With keys 9 for body 0 and 4 for body 1, body 1 becomes side A. This gives a
                    // pair the same key whichever order Bullet lists its bodies in.
                    swapped = k1 < k0;
                    const ColliderRecord& ra = swapped ? *c1 : *c0;
                    const ColliderRecord& rb = swapped ? *c0 : *c1;
                    a.keyA = std::min(k0, k1);
                    a.keyB = std::max(k0, k1);
                    a.bodyA = ra.body ? ra.body->body : nullptr;
                    a.bodyB = rb.body ? rb.body->body : nullptr;
                    // Side B minus side A, which is what A should see; deliverTo flips the sign
                    // for B.
                    a.relativeVelocity = velocityOf(rb) - velocityOf(ra);
                    contacts_.push_back(a);
                    haveContact = true;
                }
                ContactAccum& a = contacts_.back();
                // Bullet's normal points from body 1 toward body 0 and the
                // impulses push body 0 along their directions.
                const btVector3 onBody0 = pt.m_normalWorldOnB * pt.m_appliedImpulse +
                                          pt.m_lateralFrictionDir1 * pt.m_appliedImpulseLateral1 +
                                          pt.m_lateralFrictionDir2 * pt.m_appliedImpulseLateral2;
                // The push on body 1 is equal and opposite, so it is negated when body 1 is side
                // A.
                a.impulseOnA += swapped ? -onBody0 : onBody0;
                PointData p;
                p.point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
                p.normal = swapped ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
                p.separation = pt.getDistance();
                p.impulse = pt.m_appliedImpulse;
                p.a = (swapped ? c1 : c0)->collider;
                p.b = (swapped ? c0 : c1)->collider;
                addPoint(a, p);
            }
        }
    }

    // Merge what arrived in more than one manifold, and order by pair.
    std::sort(triggerScratch_.begin(), triggerScratch_.end(), pairLess);
    triggerScratch_.erase(std::unique(triggerScratch_.begin(), triggerScratch_.end(), sameKey), triggerScratch_.end());
    std::sort(contacts_.begin(), contacts_.end(), contactLess);
    // Compacts in place: after sorting, equal keys are neighbours, so comparing with the last kept
    // entry is enough. Entries with keys (1,2), (1,2), (3,4) end up as two, the first holding both
    // impulses.
    std::size_t out = 0;
    for (std::size_t i = 0; i < contacts_.size(); ++i) {
        if (out > 0 && contacts_[out - 1].keyA == contacts_[i].keyA && contacts_[out - 1].keyB == contacts_[i].keyB) {
            ContactAccum& into = contacts_[out - 1];
            into.impulseOnA += contacts_[i].impulseOnA;
            // Going through addPoint again keeps the point limit and the strongest pair correct
            // across manifolds.
            for (int j = 0; j < contacts_[i].pointCount; ++j) addPoint(into, contacts_[i].points[j]);
            continue;
        }
        if (out != i) contacts_[out] = contacts_[i];
        ++out;
    }
    contacts_.resize(out);
    // The serials are noted before callbacks run, so delivery can tell whether a collider is still
    // in the registration that made this contact.
    for (ContactAccum& a : contacts_) {
        a.serialA = a.colliderA->record_->serial;
        a.serialB = a.colliderB->record_->serial;
    }

    // Compare with the last step: exits, then enters, then contacts.
    events_.clear();
    triggerMerged_.clear();
    // Walks two sorted lists side by side: a key found just in the old one is an exit, just in the
    // new one an enter, and in both an overlap that goes on. Old {1-5, 2-8} against new {2-8, 3-4}
    // ends 1-5, keeps 2-8 and adds 3-4.
    std::size_t i = 0, j = 0;
    while (i < triggerPairs_.size() || j < triggerScratch_.size()) {
        const bool takeOld =
            j == triggerScratch_.size() || (i < triggerPairs_.size() && pairLess(triggerPairs_[i], triggerScratch_[j]));
        const bool takeNew =
            i == triggerPairs_.size() || (j < triggerScratch_.size() && pairLess(triggerScratch_[j], triggerPairs_[i]));
        if (takeOld) {
            // The pair is not carried over to the merged list, so the event must hold the
            // colliders and serials itself.
            const TriggerPair& p = triggerPairs_[i++];
            PhysicsEvent e;
            e.kind = EventKind::Exit;
            const bool triggerFirst = p.triggerSerial == p.low;
            e.first = triggerFirst ? p.trigger->collider : p.rep->collider;
            e.firstSerial = triggerFirst ? p.trigger->serial : p.rep->serial;
            e.second = triggerFirst ? p.rep->collider : p.trigger->collider;
            e.secondSerial = triggerFirst ? p.rep->serial : p.trigger->serial;
            // A side is told of an exit just when it was told of the enter.
            e.tellFirst = triggerFirst ? p.toldTrigger : p.toldActor;
            e.tellSecond = triggerFirst ? p.toldActor : p.toldTrigger;
            events_.push_back(e);
        } else if (takeNew) {
            triggerMerged_.push_back(triggerScratch_[j++]);
        } else {
            // Keeping the old entry also keeps its told flags, which stops a second enter from
            // being raised below.
            triggerMerged_.push_back(triggerPairs_[i++]);  // keeps the collider it named at its enter
            ++j;
        }
    }
    std::swap(triggerPairs_, triggerMerged_);
    for (const TriggerPair& p : triggerPairs_) {
        // The flags, not the merge, decide who gets an enter, so a pair carried over with neither
        // side told is announced now.
        if (p.toldTrigger || p.toldActor) continue;
        PhysicsEvent e;
        e.kind = EventKind::Enter;
        // Stores the key instead of a pointer, because callbacks may end or move pairs before this
        // event's turn.
        e.low = p.low;
        e.high = p.high;
        events_.push_back(e);
    }
    touchingScratch_.clear();
    for (std::size_t k = 0; k < contacts_.size(); ++k) {
        const ContactAccum& a = contacts_[k];
        const auto key = std::make_pair(a.keyA, a.keyB);
        // contacts_ is sorted by the same key, so this list comes out sorted, as the binary search
        // needs in the next step.
        touchingScratch_.push_back(key);
        PhysicsEvent e;
        e.kind = std::binary_search(touching_.begin(), touching_.end(), key) ? EventKind::ContactStay
                                                                               : EventKind::ContactBegin;
        e.first = a.colliderA;
        e.firstSerial = a.serialA;
        e.second = a.colliderB;
        e.secondSerial = a.serialB;
        // An index into contacts_, which must therefore stay unchanged until deliver has run.
        e.contact = static_cast<int>(k);
        events_.push_back(e);
    }
    std::swap(touching_, touchingScratch_);
}

// ---- delivering ----

void WorldImpl::deliverTo(Collider& side, std::uint64_t serial, Collider& other, EventKind kind,
                          const ContactAccum* contact, bool sideIsA) {
    // Components on the collider's own object hear first, then those on the body's object if it is
    // a different one. This is how a body learns of hits on colliders placed below it.
    SceneObject* targets[2] = {&side.object(), nullptr};
    if (side.record_ && side.record_->body) {
        SceneObject& bodyObject = side.record_->body->object();
        if (&bodyObject != targets[0]) targets[1] = &bodyObject;
    }
    Contact c;
    if (contact) {
        const ContactAccum& a = *contact;
        // Vectors are stored as side A sees them. An impulse of (0, 5, 0) on A is reported to B as
        // (0, -5, 0); separation and impulse size are the same for both.
        const float sign = sideIsA ? 1.0f : -1.0f;
        c.collider = &side;
        c.other = &other;
        c.body = sideIsA ? a.bodyA : a.bodyB;
        c.otherBody = sideIsA ? a.bodyB : a.bodyA;
        c.impulse = toVec(a.impulseOnA) * sign;
        c.relativeVelocity = toVec(a.relativeVelocity) * sign;
        c.pointCount = static_cast<std::size_t>(a.pointCount);
        for (int i = 0; i < a.pointCount; ++i) {
            const PointData& p = a.points[static_cast<std::size_t>(i)];
            ContactPoint& q = c.points[static_cast<std::size_t>(i)];
            q.point = toVec(p.point);
            q.normal = toVec(p.normal) * sign;
            q.separation = p.separation;
            q.impulse = p.impulse;
            q.thisCollider = sideIsA ? p.a : p.b;
            q.otherCollider = sideIsA ? p.b : p.a;
        }
    }
    for (SceneObject* target : targets) {
        if (!target) continue;
        if (!isRegistered(side, serial)) return;  // an earlier callback took this side out
        if (goingAway(*target)) continue;
        // The live components as delivery begins, in a reused buffer used as
        // a stack (a callback may change the components, or step queries).
        const std::size_t base = deliverScratch_.size();
        for (const auto& owned : target->components())
            if (owned->isLive()) deliverScratch_.emplace_back(owned.get());
        // The end is fixed before the first callback. A nested delivery pushes above it and trims
        // back to its own base, and the loop uses indices because such a push may reallocate the
        // buffer.
        const std::size_t end = deliverScratch_.size();
        for (std::size_t i = base; i < end; ++i) {
            Component* component = deliverScratch_[i].get();
            // Checked again for each component, since an earlier callback in this loop may have
            // disabled or destroyed it.
            if (!component || !component->isLive() || component->destroyRequested()) continue;
            switch (kind) {
                case EventKind::Enter: component->onTriggerEnter(other); break;
                case EventKind::Exit: component->onTriggerExit(other); break;
                case EventKind::ContactBegin: component->onContactBegin(c); break;
                case EventKind::ContactStay: component->onContactStay(c); break;
            }
        }
        deliverScratch_.resize(base);
    }
}

void WorldImpl::deliver() {
    // Exits owed to colliders whose partner left the world since the last step.
    pendingScratch_.clear();
    // Swapping first means exits queued by callbacks during the loop land in pendingExits_ and
    // wait for the next delivery, leaving the list being walked untouched.
    std::swap(pendingScratch_, pendingExits_);
    for (PendingExit& owed : pendingScratch_) {
        Collider* remaining = owed.remaining.get();
        Collider* departed = owed.departed.get();
        // The remaining side must be in its original registration, while the departed one just has
        // to exist, as it is merely passed as the argument.
        if (!remaining || !departed || !isRegistered(*remaining, owed.remainingSerial)) continue;
        deliverTo(*remaining, owed.remainingSerial, *departed, EventKind::Exit, nullptr, true);
    }
    pendingScratch_.clear();

    for (const PhysicsEvent& e : events_) {
        switch (e.kind) {
            case EventKind::Exit:
                // Each side is checked on its own, so one that has left does not cost the other
                // its exit.
                if (e.tellFirst && isRegistered(*e.first, e.firstSerial))
                    deliverTo(*e.first, e.firstSerial, *e.second, e.kind, nullptr, true);
                if (e.tellSecond && isRegistered(*e.second, e.secondSerial))
                    deliverTo(*e.second, e.secondSerial, *e.first, e.kind, nullptr, true);
                break;
            case EventKind::Enter: {
                // An earlier callback may have ended the pair since the event was made; then
                // neither side hears of an enter.
                const TriggerPair* p = findPair(e.low, e.high);
                if (!p) break;
                const bool triggerFirst = p->triggerSerial == p->low;
                for (int turn = 0; turn < 2; ++turn) {
                    TriggerPair* pair = findPair(e.low, e.high);  // a callback may have ended it
                    if (!pair) break;
                    Collider& trigger = *pair->trigger->collider;
                    Collider& rep = *pair->rep->collider;
                    const std::uint64_t triggerSerial = pair->trigger->serial, repSerial = pair->rep->serial;
                    // True on the trigger's turn. If the actor has the lower key, triggerFirst is
                    // false, so turn 0 tells the actor and turn 1 the trigger.
                    if ((turn == 0) == triggerFirst) {
                        // Set before the call, because the callback may remove the other side:
                        // forgetCollider then sees the flag and queues the matching exit. The pair
                        // must not be used after the call, which is why the colliders and serials
                        // were read beforehand.
                        pair->toldTrigger = true;
                        deliverTo(trigger, triggerSerial, rep, e.kind, nullptr, true);
                    } else {
                        pair->toldActor = true;
                        deliverTo(rep, repSerial, trigger, e.kind, nullptr, true);
                    }
                }
                break;
            }
            case EventKind::ContactBegin:
            case EventKind::ContactStay: {
                const ContactAccum& a = contacts_[static_cast<std::size_t>(e.contact)];
                // A contact needs both sides still registered, and the test is repeated for the
                // second side because the first callback may have removed either one.
                if (isRegistered(*e.first, e.firstSerial) && isRegistered(*e.second, e.secondSerial))
                    deliverTo(*e.first, e.firstSerial, *e.second, e.kind, &a, true);
                if (isRegistered(*e.first, e.firstSerial) && isRegistered(*e.second, e.secondSerial))
                    deliverTo(*e.second, e.secondSerial, *e.first, e.kind, &a, false);
                break;
            }
        }
    }
}

// ---- ending pairs when a side leaves ----

void WorldImpl::forgetCollider(ColliderRecord& record) {
    // Kept pairs are shifted down in their existing order, so the list stays sorted for findPair,
    // even in the middle of a delivery.
    std::size_t out = 0;
    for (std::size_t i = 0; i < triggerPairs_.size(); ++i) {
        TriggerPair& p = triggerPairs_[i];
        bool keep = true;
        if (p.trigger == &record) {
            // The exit is queued, not delivered here, and just for an actor that had been told of
            // the enter. The departing trigger itself gets no call.
            if (p.toldActor)
                pendingExits_.push_back({Handle<Collider>(p.rep->collider), p.rep->serial, Handle<Collider>(record.collider)});
            keep = false;
        } else if (p.rep == &record) {
            // Another collider of the same body keeps the overlap going.
            ColliderRecord* replacement = nullptr;
            if (record.body)
                for (ColliderRecord* s : record.body->solids)
                    if (s != &record) {
                        replacement = s;
                        break;
                    }
            if (replacement) {
                // The key is the actor's, not the collider's, so swapping the named collider
                // leaves the sort order intact. If the body no longer overlaps the trigger, the
                // next collectPairs will not find the pair and raises the exit.
                p.rep = replacement;
            } else {
                if (p.toldTrigger)
                    pendingExits_.push_back(
                        {Handle<Collider>(p.trigger->collider), p.trigger->serial, Handle<Collider>(record.collider)});
                keep = false;
            }
        }
        if (keep) triggerPairs_[out++] = p;
    }
    triggerPairs_.resize(out);
}

// Here the whole actor leaves, so no other collider can take over as in forgetCollider. Pairs are
// matched by the body's serial, and the trigger's queued exit names the collider that stood for
// the body.
void WorldImpl::forgetBody(BodyRecord& record) {
    std::size_t out = 0;
    for (std::size_t i = 0; i < triggerPairs_.size(); ++i) {
        TriggerPair& p = triggerPairs_[i];
        if (p.actorKey == record.serial) {
            if (p.toldTrigger)
                pendingExits_.push_back(
                    {Handle<Collider>(p.trigger->collider), p.trigger->serial, Handle<Collider>(p.rep->collider)});
            continue;
        }
        triggerPairs_[out++] = p;
    }
    triggerPairs_.resize(out);
}

}  // namespace eng::detail
