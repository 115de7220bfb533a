#include "solver/Solver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>

#include "special/LandRewards.h"

namespace {

using Kind = StagePosition::Kind;
using Type = StageMove::Type;

constexpr int HAND = StagePosition::HAND;
constexpr double INF = std::numeric_limits<double>::infinity();

// What an unused item is worth, in turns: the search spends one only where it gains more. Slot items
// are lost at the end of the stage, board items are not.
constexpr double GOLD_MINE_WORTH = 1.5;
constexpr double EXPLOSIVE_WAREHOUSE_WORTH = 2.5;
constexpr double ARMY_WORTH = 0.15;
constexpr double WIZARD_WORTH = 0.4;
constexpr double RELICS_WORTH = 0.6;
// Each re-roll short of the gold the road needs, in turns; a dead end is as good as lost.
constexpr double SHORT_OF_GOLD = 25;
constexpr double STUCK = 1000;
// A perfect hit is played first when it costs at most this many turns more than the best move: a
// perfect hit off the road wastes more than the die it gives back.
constexpr double PERFECT_SLACK = 0.05;

// The search: every candidate of the position, then the best few of them a move deeper, twice.
constexpr int SEARCH_DEPTH = 3;
constexpr std::array<int, SEARCH_DEPTH> BEAM = {8, 3, 0};

// A position in the search: dice rolled anew (a re-roll, a perfect hit's die, the relics' die) are
// ready, but their numbers are not known: they count at their expected value.
struct Node {
    StagePosition pos;
    uint8_t unknown = 0;
    double expected = 0;
    bool rerolled = false; // a re-roll ends the line: what comes next depends on the new numbers
};

double MeanFace(const StagePosition& p) { return (1.0 + p.diceMax) / 2.0; }
// The points of a full hand, the unit the road's defence is measured in.
double HandPoints(const StagePosition& p) { return HAND * MeanFace(p); }

bool IsCastle(const StagePosition& p, int index) { return index == p.CastleIndex(); }

// The road from every untaken land to the castle: turns (one per land, the castle's own attack
// counting none, plus its defence in hands of dice), and the defence and lands along it.
struct Field {
    std::array<double, StagePosition::MAX_LANDS> turns{};
    std::array<int, StagePosition::MAX_LANDS> points{};
    std::array<int, StagePosition::MAX_LANDS> lands{};
    double hand = 1;
};

double Weight(const StagePosition& p, int index, double hand) {
    const StagePosition::Land& land = p.lands[size_t(index)];
    if (IsCastle(p, index)) return std::max(0, land.defence) / hand;
    // every attack on the way raises the castle by one
    return 1 + (std::max(0, land.defence) + 1) / hand;
}

template <class F>
void ForNeighbours(const StagePosition& p, int index, F&& f) {
    int c = p.ColumnOf(index), r = p.RowOf(index);
    if (c > 1) f(index - 1);
    if (c < p.width) f(index + 1);
    if (r > 1) f(index - p.width);
    if (r < p.width) f(index + p.width);
}

Field Road(const StagePosition& p) {
    Field field;
    field.hand = HandPoints(p);
    field.turns.fill(INF);
    int castle = p.CastleIndex();
    if (p.lands[size_t(castle)].taken) return field;
    field.turns[size_t(castle)] = Weight(p, castle, field.hand);
    field.points[size_t(castle)] = std::max(0, p.lands[size_t(castle)].defence);
    field.lands[size_t(castle)] = 0;
    // a heap on the stack: a land enters it once per time its road gets shorter, four times at most
    struct Entry {
        double turns;
        int land;
        bool operator<(const Entry& o) const { return turns > o.turns; }
    };
    std::array<Entry, 4 * StagePosition::MAX_LANDS + 1> heap;
    size_t size = 0;
    heap[size++] = {field.turns[size_t(castle)], castle};
    std::array<bool, StagePosition::MAX_LANDS> done{};
    while (size > 0) {
        std::pop_heap(heap.begin(), heap.begin() + long(size));
        Entry top = heap[--size];
        int u = top.land;
        if (done[size_t(u)]) continue;
        done[size_t(u)] = true;
        ForNeighbours(p, u, [&](int v) {
            if (done[size_t(v)] || p.lands[size_t(v)].taken) return;
            double t = field.turns[size_t(u)] + Weight(p, v, field.hand);
            if (t < field.turns[size_t(v)]) {
                field.turns[size_t(v)] = t;
                field.points[size_t(v)] = field.points[size_t(u)] + std::max(0, p.lands[size_t(v)].defence) + 1;
                field.lands[size_t(v)] = field.lands[size_t(u)] + 1;
                heap[size++] = {t, v};
                std::push_heap(heap.begin(), heap.begin() + long(size));
            }
        });
    }
    return field;
}

// How far the castle is: the cheapest road from a land that can be attacked now.
struct Reach {
    double turns = INF;
    int points = 0;
    int lands = 0;
    int from = -1;
};

// The two nearest, so that a move on the nearest still finds the next one without a new scan.
struct Front {
    Reach first, second;
    [[nodiscard]] const Reach& Without(int land) const { return first.from == land ? second : first; }
};

Front Nearest(const StagePosition& p, const Field& field) {
    Front front;
    for (int i = 0; i < p.LandCount(); ++i) {
        const StagePosition::Land& land = p.lands[size_t(i)];
        if (land.taken || !land.clickable) continue;
        Reach r{field.turns[size_t(i)], field.points[size_t(i)], field.lands[size_t(i)], i};
        if (r.turns < front.first.turns) {
            front.second = front.first;
            front.first = r;
        } else if (r.turns < front.second.turns) {
            front.second = r;
        }
    }
    return front;
}

int KnownReadySum(const Node& node) {
    int sum = 0;
    for (int k = 0; k < HAND; ++k)
        if (!node.pos.dice[size_t(k)].used && !(node.unknown & (1u << k))) sum += node.pos.dice[size_t(k)].number;
    return sum;
}

bool HasRelics(const StagePosition& p) { return p.slots[0] == Kind::RELICS || p.slots[1] == Kind::RELICS; }

// Estimated turns from the start of the stage until the castle falls, from the road ahead of `node`.
double Value(const Node& node, const Reach& reach) {
    const StagePosition& p = node.pos;
    if (p.Won()) return p.turns;
    double hand = HandPoints(p);
    double held = KnownReadySum(node) + node.expected;
    double value = p.turns + reach.turns - std::min(held, double(reach.points)) / hand;
    double rerollsNeeded = std::max(0.0, reach.points - held) / hand;
    double rerollsPaid = double(p.gold + reach.lands) / std::max(1, p.cost);
    value += SHORT_OF_GOLD * std::max(0.0, rerollsNeeded - rerollsPaid);
    if (held <= 0 && p.gold < p.cost && !HasRelics(p) && p.goldMines == 0) value += STUCK;
    value -= GOLD_MINE_WORTH * p.goldMines + EXPLOSIVE_WAREHOUSE_WORTH * p.explosiveWarehouses;
    for (Kind slot : p.slots)
        value -= slot == Kind::ARMY     ? ARMY_WORTH
                 : slot == Kind::WIZARD ? WIZARD_WORTH
                 : slot == Kind::RELICS ? RELICS_WORTH
                                        : 0;
    return value;
}

// --- the moves, played on the compact position -------------------------------------------------

void Halve(StagePosition& p, int index) {
    StagePosition::Land& land = p.lands[size_t(index)];
    if (!land.taken) land.defence = LandRewards::HalvedDefence(land.defence);
}

void PutInSlot(StagePosition& p, Kind kind) {
    if (p.slots[0] == Kind::ORDINARY)
        p.slots[0] = kind;
    else if (p.slots[1] == Kind::ORDINARY)
        p.slots[1] = kind;
    else
        p.slots[0] = kind;
}

// What taking a special land gives. Returns whether lands beyond it changed (the road is then redrawn).
bool Reward(StagePosition& p, int index) {
    int c = p.ColumnOf(index), r = p.RowOf(index);
    switch (p.lands[size_t(index)].kind) {
        case Kind::MINE:
            p.cost = std::max(1, p.cost - 1);
            return false;
        case Kind::DUNGEON:
            ++p.diceMax;
            return true;
        case Kind::HORIZONTAL:
            for (int x = 1; x <= p.width; ++x) Halve(p, p.IndexOf(x, r));
            return true;
        case Kind::VERTICAL:
            for (int y = 1; y <= p.width; ++y) Halve(p, p.IndexOf(c, y));
            return true;
        case Kind::BOMB:
            for (int y = std::max(1, r - 1); y <= std::min(p.width, r + 1); ++y)
                for (int x = std::max(1, c - 1); x <= std::min(p.width, c + 1); ++x) Halve(p, p.IndexOf(x, y));
            return true;
        case Kind::ARMY:
        case Kind::WIZARD:
        case Kind::RELICS:
            PutInSlot(p, p.lands[size_t(index)].kind);
            return false;
        default:
            return false;
    }
}

void Take(StagePosition& p, int index) {
    p.lands[size_t(index)].taken = true;
    p.lands[size_t(index)].clickable = false;
    ForNeighbours(p, index, [&](int v) {
        if (!p.lands[size_t(v)].taken) p.lands[size_t(v)].clickable = true;
    });
}

void RaiseCastle(StagePosition& p) { ++p.lands[size_t(p.CastleIndex())].defence; }

// The first used die, in hand order, comes back with a number not known yet.
void GiveBackOneDie(Node& node, double expected) {
    for (int k = 0; k < HAND; ++k) {
        if (!node.pos.dice[size_t(k)].used) continue;
        node.pos.dice[size_t(k)].used = false;
        node.unknown |= uint8_t(1u << k);
        node.expected += expected;
        return;
    }
}

struct Played {
    Node node;
    bool redraw = false; // the road must be drawn anew
    int land = -1;       // the land the move took or hit, -1 for none
};

Played Play(const Node& from, const StageMove& move) {
    Played out{from};
    Node& node = out.node;
    StagePosition& p = node.pos;
    double mean = MeanFace(p);
    switch (move.type) {
        case Type::ATTACK: {
            int index = p.IndexOf(move.column, move.row);
            out.land = index;
            int sum = 0;
            for (int k = 0; k < HAND; ++k)
                if (move.dice & (1u << k)) {
                    sum += p.dice[size_t(k)].number;
                    p.dice[size_t(k)].used = true;
                }
            StagePosition::Land& land = p.lands[size_t(index)];
            int left = land.defence - sum;
            bool castle = IsCastle(p, index);
            if (left <= 0) {
                Take(p, index);
                ++p.gold;
                out.redraw = Reward(p, index);
                if (left == 0) GiveBackOneDie(node, mean);
            } else {
                land.defence = left;
            }
            if (!castle) {
                RaiseCastle(p);
                ++p.turns;
            }
            break;
        }
        case Type::REROLL: {
            int rolled = 0;
            for (int k = 0; k < HAND; ++k)
                if (p.dice[size_t(k)].used) {
                    p.dice[size_t(k)].used = false;
                    node.unknown |= uint8_t(1u << k);
                    ++rolled;
                }
            node.expected += rolled * mean;
            p.gold -= p.cost;
            if (rolled > 0) ++p.turns;
            RaiseCastle(p);
            node.rerolled = true;
            break;
        }
        case Type::GOLD_MINE: {
            int index = p.IndexOf(move.column, move.row);
            out.land = index;
            p.gold += std::max(0, p.lands[size_t(index)].defence);
            --p.goldMines;
            Take(p, index);
            out.redraw = Reward(p, index);
            break;
        }
        case Type::EXPLOSIVE_WAREHOUSE: {
            int index = p.IndexOf(move.column, move.row);
            out.land = index;
            --p.explosiveWarehouses;
            Take(p, index);
            for (int i = 0; i < p.LandCount(); ++i) {
                if (i == index || p.lands[size_t(i)].taken || IsCastle(p, i)) continue;
                if (p.ColumnOf(i) == move.column || p.RowOf(i) == move.row) Take(p, i);
            }
            Reward(p, index);
            out.redraw = true;
            break;
        }
        case Type::SLOT: {
            Kind kind = p.slots[size_t(move.slot)];
            p.slots[size_t(move.slot)] = Kind::ORDINARY;
            if (kind == Kind::RELICS) {
                GiveBackOneDie(node, 10 * mean);
            } else {
                int gage = kind == Kind::ARMY ? 1 : 2;
                for (int k = 0; k < HAND; ++k) {
                    int& number = p.dice[size_t(k)].number;
                    number = gage == 1 ? number + 1 : number * 2;
                }
                int unknownCount = std::popcount(unsigned(node.unknown));
                node.expected = gage == 1 ? node.expected + unknownCount : node.expected * 2;
            }
            break;
        }
    }
    return out;
}

// --- the candidates ------------------------------------------------------------------------------

// The sets of known ready dice, smallest sum first and, for one sum, the fewest dice.
struct DiceSet {
    int sum;
    int count;
    uint8_t mask;
};

int SetsOf(const Node& node, std::array<DiceSet, 64>& sets) {
    uint8_t ready = 0;
    for (int k = 0; k < HAND; ++k)
        if (!node.pos.dice[size_t(k)].used && !(node.unknown & (1u << k))) ready |= uint8_t(1u << k);
    int n = 0;
    for (unsigned m = ready; m; m = (m - 1) & ready) {
        int sum = 0;
        for (int k = 0; k < HAND; ++k)
            if (m & (1u << k)) sum += node.pos.dice[size_t(k)].number;
        sets[size_t(n++)] = {sum, std::popcount(m), uint8_t(m)};
    }
    std::sort(sets.begin(), sets.begin() + n, [](const DiceSet& a, const DiceSet& b) {
        if (a.sum != b.sum) return a.sum < b.sum;
        if (a.count != b.count) return a.count < b.count;
        return a.mask < b.mask;
    });
    return n;
}

bool SlotUsable(const StagePosition& p, int slot) {
    Kind kind = p.slots[size_t(slot)];
    if (kind == Kind::RELICS) return p.UsedDice() > 0;
    if (kind == Kind::ARMY || kind == Kind::WIZARD) return p.UsedDice() < HAND;
    return false;
}

// For each land that can be attacked: the fewest dice that take it exactly, the smallest sum that
// takes it with surplus, or (when nothing reaches it) the whole hand; the slots; the re-roll; and at
// the root the board items.
void Candidates(const Node& node, bool withBoardItems, std::vector<StageMove>& out) {
    const StagePosition& p = node.pos;
    std::array<DiceSet, 64> sets;
    int n = SetsOf(node, sets);
    for (int i = 0; i < p.LandCount(); ++i) {
        const StagePosition::Land& land = p.lands[size_t(i)];
        if (land.taken || !land.clickable) continue;
        int c = p.ColumnOf(i), r = p.RowOf(i);
        if (n > 0) {
            const DiceSet* begin = sets.data();
            const DiceSet* end = begin + n;
            const DiceSet* first =
                std::lower_bound(begin, end, land.defence, [](const DiceSet& s, int d) { return s.sum < d; });
            if (first != end && first->sum == land.defence) out.push_back(StageMove::Attack(first->mask, c, r));
            const DiceSet* over =
                std::upper_bound(begin, end, land.defence, [](int d, const DiceSet& s) { return d < s.sum; });
            if (over != end) out.push_back(StageMove::Attack(over->mask, c, r));
            if (first == end) out.push_back(StageMove::Attack(sets[size_t(n - 1)].mask, c, r));
        }
        if (withBoardItems && !IsCastle(p, i)) {
            if (p.goldMines > 0) out.push_back(StageMove::Item(Type::GOLD_MINE, c, r));
            if (p.explosiveWarehouses > 0) out.push_back(StageMove::Item(Type::EXPLOSIVE_WAREHOUSE, c, r));
        }
    }
    for (int s = 0; s < StagePosition::SLOTS; ++s)
        if (SlotUsable(p, s)) out.push_back(StageMove::Slot(s));
    if (p.UsedDice() > 0 && p.gold >= p.cost) out.push_back(StageMove::Reroll());
}

bool IsPerfect(const StagePosition& p, const StageMove& move) {
    if (move.type != Type::ATTACK) return false;
    int sum = 0;
    for (int k = 0; k < HAND; ++k)
        if (move.dice & (1u << k)) sum += p.dice[size_t(k)].number;
    return sum == p.At(move.column, move.row).defence;
}

// The value of a position a move led to, from the road drawn before the move where it still holds.
double ChildValue(const Node& parent, const Field& field, const Front& front, const Played& played) {
    const Node& child = played.node;
    if (child.pos.Won()) return child.pos.turns;
    if (played.redraw) {
        Field road = Road(child.pos);
        return Value(child, Nearest(child.pos, road).first);
    }
    // The rest of the road is as it was: the castle may have grown, and the land attacked is taken or
    // lower. Roads from the lands it opens are counted as roads through it.
    const StagePosition& before = parent.pos;
    double raised = double(child.pos.lands[size_t(child.pos.CastleIndex())].defence -
                           before.lands[size_t(before.CastleIndex())].defence);
    Reach reach = front.Without(played.land);
    if (played.land >= 0) {
        size_t i = size_t(played.land);
        const StagePosition::Land& now = child.pos.lands[i];
        const StagePosition::Land& was = before.lands[i];
        Reach through;
        if (now.taken) {
            through = {field.turns[i] - Weight(before, played.land, field.hand),
                       field.points[i] - std::max(0, was.defence) - 1, field.lands[i] - 1};
        } else {
            int lowered = was.defence - now.defence;
            through = {field.turns[i] - lowered / field.hand, field.points[i] - lowered, field.lands[i], played.land};
        }
        if (through.turns < reach.turns) reach = through;
    }
    reach.turns += raised / field.hand;
    reach.points += int(raised);
    return Value(child, reach);
}

// The indices of the `count` smallest values, smallest first (the earlier index on a tie).
std::vector<size_t> Smallest(const std::vector<double>& values, size_t count) {
    std::vector<size_t> order(values.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = k;
    count = std::min(count, order.size());
    std::partial_sort(order.begin(), order.begin() + long(count), order.end(),
                      [&](size_t a, size_t b) { return values[a] < values[b] || (values[a] == values[b] && a < b); });
    order.resize(count);
    return order;
}

// The best value reachable from `node`: every candidate weighed from the road as it stands, the best
// few of them searched further.
double Search(const Node& node, const Field& field, int depth) {
    std::vector<StageMove> moves;
    Candidates(node, false, moves);
    Front front = Nearest(node.pos, field);
    if (moves.empty()) return Value(node, front.first);
    std::vector<double> values;
    values.reserve(moves.size());
    for (const StageMove& move : moves) values.push_back(ChildValue(node, field, front, Play(node, move)));
    double best = *std::min_element(values.begin(), values.end());
    int beam = depth < SEARCH_DEPTH ? BEAM[size_t(depth - 1)] : 0;
    for (size_t k : Smallest(values, size_t(beam))) {
        Node next = Play(node, moves[k]).node;
        if (next.rerolled || next.pos.Won()) continue;
        best = std::min(best, Search(next, Road(next.pos), depth + 1));
    }
    return best;
}

} // namespace

bool Solver::IsLegal(const StagePosition& p, const StageMove& move) {
    auto onBoard = [&] { return move.column >= 1 && move.row >= 1 && move.column <= p.width && move.row <= p.width; };
    auto attackable = [&] {
        if (!onBoard()) return false;
        const StagePosition::Land& land = p.At(move.column, move.row);
        return land.clickable && !land.taken;
    };
    bool castle = onBoard() && p.IndexOf(move.column, move.row) == p.CastleIndex();
    switch (move.type) {
        case Type::ATTACK: {
            if (move.dice == 0 || move.dice >= (1u << HAND)) return false;
            for (int k = 0; k < HAND; ++k)
                if ((move.dice & (1u << k)) && p.dice[size_t(k)].used) return false;
            return attackable();
        }
        case Type::REROLL:
            return p.UsedDice() > 0 && p.gold >= p.cost;
        case Type::GOLD_MINE:
            return p.goldMines > 0 && attackable() && !castle;
        case Type::EXPLOSIVE_WAREHOUSE:
            return p.explosiveWarehouses > 0 && attackable() && !castle;
        case Type::SLOT:
            return move.slot >= 0 && move.slot < StagePosition::SLOTS && SlotUsable(p, move.slot);
    }
    return false;
}

std::vector<StageMove> Solver::LegalMoves(const StagePosition& p) {
    std::vector<StageMove> moves;
    uint8_t ready = 0;
    for (int k = 0; k < HAND; ++k)
        if (!p.dice[size_t(k)].used) ready |= uint8_t(1u << k);
    for (int i = 0; i < p.LandCount(); ++i) {
        const StagePosition::Land& land = p.lands[size_t(i)];
        if (land.taken || !land.clickable) continue;
        int c = p.ColumnOf(i), r = p.RowOf(i);
        for (unsigned m = ready; m; m = (m - 1) & ready) moves.push_back(StageMove::Attack(uint8_t(m), c, r));
        if (i == p.CastleIndex()) continue;
        if (p.goldMines > 0) moves.push_back(StageMove::Item(Type::GOLD_MINE, c, r));
        if (p.explosiveWarehouses > 0) moves.push_back(StageMove::Item(Type::EXPLOSIVE_WAREHOUSE, c, r));
    }
    for (int s = 0; s < StagePosition::SLOTS; ++s)
        if (SlotUsable(p, s)) moves.push_back(StageMove::Slot(s));
    if (p.UsedDice() > 0 && p.gold >= p.cost) moves.push_back(StageMove::Reroll());
    return moves;
}

std::vector<Solver::Ranked> Solver::Rank(const StagePosition& position) {
    std::vector<Ranked> ranked;
    if (position.width < 1 || position.width > StagePosition::MAX_WIDTH || position.Won()) return ranked;
    Node root{position};
    std::vector<StageMove> moves;
    Candidates(root, true, moves);
    Field field = Road(position);
    Front front = Nearest(position, field);
    std::vector<double> values;
    values.reserve(moves.size());
    for (const StageMove& move : moves) values.push_back(ChildValue(root, field, front, Play(root, move)));
    std::vector<double> searched = values;
    for (size_t k : Smallest(values, size_t(BEAM[0]))) {
        Node next = Play(root, moves[k]).node;
        if (next.rerolled || next.pos.Won()) continue;
        searched[k] = std::min(values[k], Search(next, Road(next.pos), 2));
    }
    for (size_t k = 0; k < moves.size(); ++k)
        ranked.push_back({moves[k], searched[k] - position.turns, IsPerfect(position, moves[k])});
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const Ranked& a, const Ranked& b) { return a.turnsLeft < b.turnsLeft; });
    // a perfect hit comes first unless it leads away from the castle
    double best = ranked.empty() ? 0 : ranked.front().turnsLeft;
    std::stable_partition(ranked.begin(), ranked.end(),
                          [&](const Ranked& r) { return r.perfect && r.turnsLeft <= best + PERFECT_SLACK; });
    return ranked;
}

std::optional<StageMove> Solver::Best(const StagePosition& position) {
    std::vector<Ranked> ranked = Rank(position);
    if (ranked.empty()) return std::nullopt;
    return ranked.front().move;
}
