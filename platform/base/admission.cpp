#include "platform/base/admission.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "platform/base/address.h"

namespace Engine {

Claimant Claimant::At(std::string_view addressGroup, std::string_view account) {
    if (addressGroup.empty()) return {{}, {}, std::string(account)};
    return {AddressBlock(addressGroup), std::string(addressGroup), std::string(account)};
}

double AdmissionLimits::Of(AdmissionLevel level) const {
    switch (level) {
        case AdmissionLevel::Table: return Table;
        case AdmissionLevel::Block: return PerBlock;
        case AdmissionLevel::Address: return PerAddress;
        case AdmissionLevel::Account: return PerAccount;
    }
    return None;
}

// Chooses what gives way as if the places chosen so far were gone, without changing the table.
class Admission::Chooser {
public:
    Chooser(const Admission& table, const Claimant& who, const MayGiveWay& mayGiveWay, double size = 0,
            const IsInPlay* isInPlay = nullptr)
        : _table(table),
          _who(who),
          _path(PathOf(who)),
          _mayGiveWay(mayGiveWay),
          _isInPlay(isInPlay),
          _size(size),
          _remembered(table.Remembered(who)) {}

    double HeldOf(const Part& part) const {
        const Freed* freed = FreedOf(part);
        return freed ? part.Held - freed->Held : part.Held;
    }

    // The newcomer's part at that level, the table itself at the widest; null where it holds nothing there.
    const Part* OwnPartAt(AdmissionLevel level) const {
        const Part* part = &_table._table;
        for (size_t depth = 0; part && depth < static_cast<size_t>(level); ++depth) {
            const auto found = part->Parts.find(_path[depth]);
            part = found == part->Parts.end() ? nullptr : &found->second;
        }
        return part;
    }

    // The next place to give way within `scope`, a part at `depth` (0 for the table, 3 for an account); `isOwn` where
    // the scope is the newcomer's own part, `spareOnly` where no place in play may go.
    std::optional<Place> From(const Part& scope, size_t depth, bool isOwn, bool spareOnly = false) const {
        if (depth == _path.size()) {
            if (isOwn && !_who.Account.empty()) return std::nullopt;
            const auto top = TopOf(scope, spareOnly);
            return top ? std::optional(top->second) : std::nullopt;
        }
        const Part* own = nullptr;
        if (isOwn) {
            const auto found = scope.Parts.find(_path[depth]);
            if (found != scope.Parts.end()) own = &found->second;
        }
        // Of the newcomer's own block, no place in play gives way to even its addresses: a stranger may hold many
        // addresses of a block, and so would make each shared address of it as light as his. Blocks in the table, and
        // accounts at an address, are still evened.
        if (isOwn && depth == 1 && _isInPlay && *_isInPlay) spareOnly = true;
        double most = 0;
        std::vector<const Part*> heaviest;
        // This process's own places never give way, but to one of its own of no account.
        const bool mayTakeFromThisProcess = (isOwn && _who.IsThisProcess() && _who.Account.empty()) ||
                                            _table._processPlaces == ProcessPlaces::LikeAnyOther;
        for (const auto& [key, part] : scope.Parts) {
            if (depth == 0 && key.empty() && !mayTakeFromThisProcess) continue;
            if (!HasCandidate(part, spareOnly)) continue;
            const double held = HeldOf(part);
            if (!heaviest.empty() && held < most) continue;
            if (heaviest.empty() || held > most) heaviest.clear();
            most = held;
            heaviest.push_back(&part);
        }
        if (heaviest.empty()) return std::nullopt;
        if (std::ranges::find(heaviest, own) != heaviest.end()) return From(*own, depth + 1, true, spareOnly);
        // What the newcomer's account is remembered for counts where it is weighed against the other accounts.
        const double remembered = isOwn && depth + 1 == _path.size() ? _remembered : 0;
        const double ownHeld = (own ? HeldOf(*own) : 0) + remembered;
        if ((own || remembered > 0) && most <= ownHeld) return std::nullopt;
        // Where the newcomer would hold as much as what the place comes from, as one that holds nothing against one
        // that holds one, only a place not in play goes.
        if (isOwn && _isInPlay && *_isInPlay && !spareOnly && most <= ownHeld + _size) {
            spareOnly = true;
            std::erase_if(heaviest, [&](const Part* part) { return !HasCandidate(*part, true); });
            if (heaviest.empty()) return std::nullopt;
        }
        const Part* chosen = heaviest.front();
        if (heaviest.size() > 1) {
            double rank = TopOf(*chosen, spareOnly)->first;
            for (const Part* part : heaviest) {
                if (const double next = TopOf(*part, spareOnly)->first; next > rank) {
                    rank = next;
                    chosen = part;
                }
            }
        }
        return From(*chosen, depth + 1, false, spareOnly);
    }

    void Give(Place place) {
        const Holding& holding = _table._places.at(place);
        _chosen.push_back(place);
        const Part* part = &_table._table;
        Free(*part, holding.Size);
        for (const std::string_view key : PathOf(holding.Who)) {
            part = &part->Parts.find(key)->second;
            Free(*part, holding.Size);
        }
    }

private:
    void Free(const Part& part, double size) {
        Freed* freed = const_cast<Freed*>(FreedOf(part));
        if (!freed) freed = &_freed.emplace_back(Freed{&part});
        freed->Held += size;
        ++freed->Count;
    }

    bool HasCandidate(const Part& part, bool spareOnly) const {
        if (!_mayGiveWay && !spareOnly) {
            const Freed* freed = FreedOf(part);
            return part.Count > (freed ? freed->Count : 0);
        }
        return TopOf(part, spareOnly).has_value();
    }

    // The highest-ranked place within the part that may give way and is not chosen yet, and not in play where
    // `spareOnly`.
    std::optional<std::pair<double, Place>> TopOf(const Part& part, bool spareOnly = false) const {
        for (auto each = part.Places.rbegin(); each != part.Places.rend(); ++each) {
            if (std::ranges::find(_chosen, each->second) != _chosen.end()) continue;
            if (_mayGiveWay && !_mayGiveWay(each->second)) continue;
            if (spareOnly && (*_isInPlay)(each->second)) continue;
            return *each;
        }
        return std::nullopt;
    }

    const Admission& _table;
    const Claimant& _who;
    std::array<std::string_view, 3> _path;
    const MayGiveWay& _mayGiveWay;
    const IsInPlay* _isInPlay;
    double _size;
    double _remembered;
    // What was chosen so far, and what that frees of each part: a few at most, since room is made one place at a time.
    struct Freed {
        const Part* Of;
        double Held = 0;
        size_t Count = 0;
    };
    const Freed* FreedOf(const Part& part) const {
        for (const Freed& freed : _freed) {
            if (freed.Of == &part) return &freed;
        }
        return nullptr;
    }
    std::vector<Place> _chosen;
    std::vector<Freed> _freed;
};

std::array<std::string_view, 3> Admission::PathOf(const Claimant& who) { return {who.Block, who.Address, who.Account}; }

void Admission::Add(Place place, const Claimant& who, double size, double rank) {
    Remove(place);
    const Holding& holding = _places.emplace(place, Holding{who, size, rank}).first->second;
    Count(holding, place, 1);
}

void Admission::Move(Place place, const Claimant& who) {
    const auto found = _places.find(place);
    if (found == _places.end()) return;
    const Holding holding = found->second;
    Add(place, who, holding.Size, holding.Rank);
}

void Admission::Resize(Place place, double size) {
    const auto found = _places.find(place);
    if (found == _places.end()) return;
    const Holding holding = found->second;
    Add(place, holding.Who, size, holding.Rank);
}

void Admission::Remove(Place place) {
    const auto found = _places.find(place);
    if (found == _places.end()) return;
    Count(found->second, place, -1);
    _places.erase(found);
}

void Admission::Count(const Holding& holding, Place place, double sign) {
    const std::array<std::string_view, 3> path = PathOf(holding.Who);
    std::array<Part*, 4> parts{&_table};
    for (size_t depth = 0; depth < path.size(); ++depth) {
        auto& inner = parts[depth]->Parts;
        auto found = inner.find(path[depth]);
        if (found == inner.end()) found = inner.emplace(std::string(path[depth]), Part{}).first;
        parts[depth + 1] = &found->second;
    }
    for (Part* part : parts) {
        part->Held += sign * holding.Size;
        part->Count = sign > 0 ? part->Count + 1 : part->Count - 1;
        if (sign > 0) {
            part->Places.emplace(holding.Rank, place);
        } else {
            part->Places.erase({holding.Rank, place});
        }
    }
    // Parts that hold nothing are forgotten, the deepest first, so that what is left holds no rounding.
    for (size_t depth = path.size(); depth > 0; --depth) {
        if (parts[depth]->Count == 0) parts[depth - 1]->Parts.erase(parts[depth - 1]->Parts.find(path[depth - 1]));
    }
    if (_table.Count == 0) _table.Held = 0;
    if (holding.Who.Account.empty()) return;
    auto& [held, count] = _accounts[holding.Who.Account];
    held += sign * holding.Size;
    count = sign > 0 ? count + 1 : count - 1;
    if (count == 0) _accounts.erase(holding.Who.Account);
}

const Claimant* Admission::HolderOf(Place place) const {
    const auto found = _places.find(place);
    return found == _places.end() ? nullptr : &found->second.Who;
}

double Admission::Held(AdmissionLevel level, const Claimant& who) const {
    const std::array<std::string_view, 3> path = PathOf(who);
    const Part* part = &_table;
    for (size_t depth = 0; depth < static_cast<size_t>(level); ++depth) {
        const auto found = part->Parts.find(path[depth]);
        if (found == part->Parts.end()) return 0;
        part = &found->second;
    }
    return part->Held;
}

double Admission::HeldByAccount(std::string_view account) const {
    const auto found = _accounts.find(account);
    return found == _accounts.end() ? 0 : found->second.first;
}

void Admission::Remember(const Claimant& who, double size) {
    if (who.Account.empty()) return;
    const std::pair key{who.Address, who.Account};
    const double remembered = (_remembered[key] += size);
    if (remembered <= 0) _remembered.erase(key);
}

double Admission::Remembered(const Claimant& who) const {
    if (who.Account.empty() || _remembered.empty()) return 0;
    const auto found = _remembered.find({who.Address, who.Account});
    return found == _remembered.end() ? 0 : found->second;
}

size_t Admission::PartCount(AdmissionLevel level, const Claimant& who) const {
    const std::array<std::string_view, 3> path = PathOf(who);
    const Part* part = &_table;
    for (size_t depth = 0; depth < static_cast<size_t>(level); ++depth) {
        const auto found = part->Parts.find(path[depth]);
        if (found == part->Parts.end()) return 0;
        part = &found->second;
    }
    return part->Parts.size();
}

Admission::Verdict Admission::VerdictFor(const Claimant& who, double size, const MayGiveWay& mayGiveWay,
                                         const IsInPlay& isInPlay) const {
    Verdict verdict;
    if (!who.Account.empty() && HeldByAccount(who.Account) + size > _limits.PerAccount) {
        verdict.Full = AdmissionLevel::Account;
        return verdict;
    }
    Chooser chooser(*this, who, mayGiveWay, size, &isInPlay);
    bool madeRoom = false;
    for (const AdmissionLevel level : {AdmissionLevel::Address, AdmissionLevel::Block, AdmissionLevel::Table}) {
        // This process is limited only by the table.
        if (who.IsThisProcess() && _processPlaces == ProcessPlaces::NeverGiveWay && level != AdmissionLevel::Table) {
            continue;
        }
        const Part* scope = chooser.OwnPartAt(level);
        const double limit = _limits.Of(level);
        while ((scope ? chooser.HeldOf(*scope) : 0) + size > limit) {
            const auto place = scope ? chooser.From(*scope, static_cast<size_t>(level), true) : std::nullopt;
            if (!place) {
                verdict.GiveWay.clear();
                verdict.Full = level;
                return verdict;
            }
            chooser.Give(*place);
            verdict.GiveWay.push_back(*place);
            if (!std::exchange(madeRoom, true)) verdict.Full = level;
        }
    }
    verdict.Admitted = true;
    return verdict;
}

Admission::Verdict Admission::VerdictToFree(double size, const MayGiveWay& mayGiveWay) const {
    Verdict verdict;
    const Claimant nowhere;
    Chooser chooser(*this, nowhere, mayGiveWay);
    for (double freed = 0; freed < size;) {
        // Weighed as nobody's own, so that this process's places are passed over.
        const auto place = chooser.From(_table, 0, false);
        if (!place) return verdict;
        freed += _places.at(*place).Size;
        chooser.Give(*place);
        verdict.GiveWay.push_back(*place);
    }
    verdict.Admitted = true;
    return verdict;
}

std::vector<Admission::Place> Admission::Overflow(const MayGiveWay& mayGiveWay) const {
    const Claimant nowhere;
    Chooser chooser(*this, nowhere, mayGiveWay);
    std::vector<Place> giveWay;
    const auto bring = [&](const Part& part, size_t depth, double limit) {
        while (chooser.HeldOf(part) > limit) {
            const auto place = chooser.From(part, depth, false);
            if (!place) return;
            chooser.Give(*place);
            giveWay.push_back(*place);
        }
    };
    bring(_table, 0, _limits.Table);
    for (const auto& [block, inBlock] : _table.Parts) {
        if (block.empty() && _processPlaces == ProcessPlaces::NeverGiveWay) continue;
        bring(inBlock, 1, _limits.PerBlock);
        for (const auto& [address, atAddress] : inBlock.Parts) bring(atAddress, 2, _limits.PerAddress);
    }
    return giveWay;
}

}
