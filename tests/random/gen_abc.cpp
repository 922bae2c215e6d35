// Random flow graphs in bytecode, for round trips through the decompiler:
//
//   tolvask-gen-abc SEED OUT.swf [--only NAME,...] [--no-try NAME,...] [--plain NAME:BLOCK,...]
//                   [--drop NAME:BLOCK,...] [--describe]
//
// writes a SWF whose document class Test (extending flash.display.Sprite)
// calls, from its constructor, a few methods whose bodies are random graphs
// of blocks: integer locals in registers, forward and backward jumps,
// conditional branches on locals and constants, lookupswitches with shared
// targets, loops with two entries, values pushed in the predecessors of a
// block and consumed in it, blocks inside exception ranges whose handler
// traces the caught value and goes on, and a work() method in the shape of a
// C function's state machine (a switch on the slot `state` whose cases fall
// into each other and loop back, a default that throws). Every block traces
// its name and locals, so code lost or run in another order shows in the
// trace. A fuel register, counted down at the head of every block entered by
// a backward edge (a label, where players want a branch back to land), ends
// every loop; the constructor traces "end" last.
//
// The same seed gives the same file. Each method is drawn from a generator of
// its own, so --only (keep only the methods named, and their calls),
// --no-try (no exception ranges in the method), --plain (a block's branch
// goes on to the next block only, its switch to the default only) and --drop
// (take a block out: its predecessors go where it went; a handler: its try
// goes too) leave the rest of the program as it was: the driver shrinks a
// failing program with them. --describe prints each method's blocks on
// standard output.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/code_writer.h"
#include "support/document_class.h"
#include "support/swf_writer.h"

using namespace tolvask::testing;

namespace {

// splitmix64: the same numbers on every platform and library.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return n <= 1 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    int range(int low, int high) { return low + below(high - low + 1); }
    bool chance(int percent) { return below(100) < percent; }
    template <typename T>
    const T& pick(const std::vector<T>& items) {
        return items.at(static_cast<std::size_t>(below(static_cast<int>(items.size()))));
    }
    // An index by weight; weights of 0 are never chosen.
    int weighted(const std::vector<int>& weights) {
        int total = 0;
        for (int w : weights) {
            total += w;
        }
        int roll = below(total);
        for (std::size_t i = 0; i < weights.size(); ++i) {
            if (roll < weights[i]) {
                return static_cast<int>(i);
            }
            roll -= weights[i];
        }
        return static_cast<int>(weights.size()) - 1;
    }

private:
    std::uint64_t state_;
};

std::uint64_t mix(std::uint64_t a, std::uint64_t b) {
    return Rng(a * 0x100000001B3ull ^ (b + 0x51ED27ull)).next();
}

enum class Exit { Fall, Jump, Branch, Switch, Return, Throw };
const char* exitName(Exit e) {
    switch (e) {
        case Exit::Fall:
            return "fall";
        case Exit::Jump:
            return "jump";
        case Exit::Branch:
            return "branch";
        case Exit::Switch:
            return "switch";
        case Exit::Return:
            return "return";
        case Exit::Throw:
            return "throw";
    }
    return "?";
}

struct Block {
    int id = 0;
    bool handler = false;  // entered with the caught value on the stack
    int depth = 0;         // values on the stack when entered by a normal edge (0 or 1)
    Exit exit = Exit::Return;
    // Jump: the target; Branch: the target (it falls to the next block
    // otherwise); Switch: the default, then the cases.
    std::vector<int> targets;
    bool onState = false;      // a switch on the slot `state`, not on a local
    int setState = -1;         // stores this in `state` before leaving
    std::uint64_t detail = 0;  // seeds the choices of its instructions
    bool fuel = false;         // entered by a backward edge: counts fuel down
};

struct Try {
    int first = 0, last = 0;  // block ids, in layout order, inclusive
    int handler = 0;          // block id
};

struct Method {
    std::string name;
    bool isStatic = false;
    bool work = false;  // the state machine shape: no parameter, reads and writes `state`
    int locals = 2;
    int fuel = 10;
    std::vector<std::int32_t> initial;
    std::vector<Block> blocks;  // by id
    std::vector<int> layout;    // ids in code order
    std::vector<Try> tries;
    int cases = 0;  // work(): the number of cases of its switch

    int params() const { return work ? 0 : 1; }
    std::uint32_t localReg(int i) const { return static_cast<std::uint32_t>(1 + params() + i); }
    std::uint32_t fuelReg() const { return static_cast<std::uint32_t>(1 + params() + locals); }
    std::uint32_t catchReg() const { return fuelReg() + 1; }
    int position(int id) const {
        auto found = std::find(layout.begin(), layout.end(), id);
        return found == layout.end() ? -1 : static_cast<int>(found - layout.begin());
    }
    // The block the code falls into from `id`: the next in layout if it is no handler.
    int next(int id) const {
        int p = position(id);
        if (p < 0 || p + 1 >= static_cast<int>(layout.size())) {
            return -1;
        }
        int n = layout[static_cast<std::size_t>(p) + 1];
        return blocks[static_cast<std::size_t>(n)].handler ? -1 : n;
    }
    const Block& block(int id) const { return blocks.at(static_cast<std::size_t>(id)); }
    Block& block(int id) { return blocks.at(static_cast<std::size_t>(id)); }
};

// Every block a normal edge leaves `b` for.
std::vector<int> successors(const Method& m, const Block& b) {
    std::vector<int> out = b.targets;
    if (b.exit == Exit::Fall || b.exit == Exit::Branch) {
        out.push_back(m.next(b.id));
    }
    if (b.exit == Exit::Return || b.exit == Exit::Throw) {
        out.clear();
    }
    return out;
}

// The tries whose range holds the block.
std::vector<int> triesHolding(const Method& m, int id) {
    std::vector<int> out;
    int p = m.position(id);
    for (std::size_t t = 0; t < m.tries.size(); ++t) {
        if (p >= m.position(m.tries[t].first) && p <= m.position(m.tries[t].last)) {
            out.push_back(static_cast<int>(t));
        }
    }
    return out;
}

// ---------------------------------------------------------------- drawing --

std::vector<int> blocksOfDepth(const Method& m, int depth) {
    std::vector<int> out;
    for (const Block& b : m.blocks) {
        if (!b.handler && b.depth == depth) {
            out.push_back(b.id);
        }
    }
    return out;
}

// Chooses how a block of a random graph is left.
void drawExit(Method& m, Block& b, Rng& rng) {
    int next = m.next(b.id);
    bool inTry = !triesHolding(m, b.id).empty();
    bool entry = b.id == 0;  // the entry block goes on, so that most of the graph runs
    // Weights of fall, jump, branch, switch, return, throw.
    int fall = next >= 0 ? 22 : 0, branch = next >= 0 ? 32 : 0;
    int ret = entry ? 0 : 6, thrown = entry ? 0 : inTry ? 18 : 3;
    std::vector<int> weights = {fall, 16, branch, 10, ret, thrown};
    b.exit = static_cast<Exit>(rng.weighted(weights));
    b.targets.clear();
    std::vector<int> all = blocksOfDepth(m, 0);
    std::vector<int> carrying = blocksOfDepth(m, 1);
    all.insert(all.end(), carrying.begin(), carrying.end());
    switch (b.exit) {
        case Exit::Jump:
            b.targets = {rng.pick(all)};
            break;
        case Exit::Branch:
            b.targets = {rng.pick(blocksOfDepth(m, m.block(next).depth))};
            break;
        case Exit::Switch: {
            std::vector<int> same = blocksOfDepth(m, carrying.empty() || rng.chance(70) ? 0 : 1);
            int cases = rng.range(1, 4);
            b.targets = {rng.pick(same)};
            for (int c = 0; c < cases; ++c) {
                // Shared targets: a case goes where an earlier one or the default goes.
                b.targets.push_back(rng.chance(30) ? rng.pick(b.targets) : rng.pick(same));
            }
            break;
        }
        default:
            break;
    }
}

// Adds an exception range over layout positions first..last (no partial
// overlap with the others) and its handler after it or at the end.
void drawTry(Method& m, Rng& rng, bool handlerAtEnd = false) {
    int normal = static_cast<int>(m.layout.size());
    for (int attempt = 0; attempt < 8; ++attempt) {
        int s = rng.below(normal);
        int e = std::min(normal - 1, s + rng.range(0, 3));
        bool fits = true;
        for (const Try& t : m.tries) {
            int ts = m.position(t.first), te = m.position(t.last);
            bool apart = e < ts || s > te;
            bool nested = (s <= ts && e >= te) || (s >= ts && e <= te);
            fits = fits && (apart || nested) && !(s == ts && e == te);
        }
        if (!fits) {
            continue;
        }
        Block h;
        h.id = static_cast<int>(m.blocks.size());
        h.handler = true;
        h.detail = rng.next();
        Try t{m.layout[static_cast<std::size_t>(s)], m.layout[static_cast<std::size_t>(e)], h.id};
        m.blocks.push_back(h);
        std::size_t at = !handlerAtEnd && rng.chance(60) ? static_cast<std::size_t>(e) + 1 : m.layout.size();
        m.layout.insert(m.layout.begin() + static_cast<std::ptrdiff_t>(at), h.id);
        m.tries.push_back(t);
        return;
    }
}

Method randomMethod(std::string name, bool isStatic, std::uint64_t seed) {
    Rng rng(seed);
    Method m;
    m.name = std::move(name);
    m.isStatic = isStatic;
    rng.next();  // unused; the draws after it make the method
    m.locals = rng.range(2, 3);
    m.fuel = rng.range(6, 20);
    for (int i = 0; i < m.locals; ++i) {
        m.initial.push_back(rng.range(-4, 12));
    }
    int count = rng.range(4, 12);
    for (int i = 0; i < count; ++i) {
        Block b;
        b.id = i;
        b.depth = i > 0 && rng.chance(18) ? 1 : 0;
        b.detail = rng.next();
        m.blocks.push_back(b);
        m.layout.push_back(i);
    }
    int tries = rng.chance(55) ? rng.range(1, 2) : 0;
    for (int t = 0; t < tries; ++t) {
        drawTry(m, rng);
    }
    for (int id : m.layout) {
        drawExit(m, m.block(id), rng);
    }
    return m;
}

// switch (state) { case 0: ... case 1: ... (falling into each other, going
// back to the switch, leaving it, returning) default: throw }.
Method workMethod(std::uint64_t seed) {
    Rng rng(seed);
    Method m;
    m.name = "work";
    m.work = true;
    rng.next();  // unused; the draws after it make the method
    m.locals = 2;
    m.fuel = rng.range(8, 20);
    for (int i = 0; i < m.locals; ++i) {
        m.initial.push_back(rng.range(0, 9));
    }
    m.cases = rng.range(2, 5);
    // 0: the switch; 1..cases: the cases; cases+1: the default; cases+2: after the switch.
    int top = 0, dflt = m.cases + 1, after = m.cases + 2;
    for (int i = 0; i <= after; ++i) {
        Block b;
        b.id = i;
        b.detail = rng.next();
        m.blocks.push_back(b);
        m.layout.push_back(i);
    }
    Block& sw = m.block(top);
    sw.exit = Exit::Switch;
    sw.onState = true;
    sw.targets = {dflt};
    for (int c = 1; c <= m.cases; ++c) {
        sw.targets.push_back(c);
    }
    if (rng.chance(40)) {
        sw.targets.push_back(rng.range(1, m.cases));  // one more value with a shared case
    }
    for (int c = 1; c <= m.cases; ++c) {
        Block& b = m.block(c);
        if (rng.chance(60)) {
            b.setState = rng.range(0, m.cases + 1);
        }
        int roll = rng.below(100);
        if (roll < 40 && c < m.cases) {
            b.exit = Exit::Fall;
        } else if (roll < 70) {
            b.exit = Exit::Jump;
            b.targets = {top};
        } else if (roll < 88) {
            b.exit = Exit::Jump;
            b.targets = {after};
        } else {
            b.exit = Exit::Return;
        }
    }
    // The last case falls into the default only when asked to fall.
    if (m.block(m.cases).exit == Exit::Fall) {
        m.block(m.cases).exit = Exit::Jump;
        m.block(m.cases).targets = {after};
    }
    m.block(dflt).exit = Exit::Throw;
    m.block(after).exit = Exit::Return;
    if (rng.chance(35)) {
        // At the end, where it comes between no case and the next.
        drawTry(m, rng, true);
        Block& h = m.blocks.back();
        if (h.handler) {
            h.exit = Exit::Jump;  // goes on after the switch
            h.targets = {after};
        }
    }
    return m;
}

// ------------------------------------------------------------- reshaping --

// Takes unreachable blocks and the tries left without code out, and marks
// the blocks entered by a backward edge.
void settle(Method& m) {
    std::set<int> seen = {m.layout.front()};
    std::vector<int> work = {m.layout.front()};
    while (!work.empty()) {
        int id = work.back();
        work.pop_back();
        std::vector<int> next = successors(m, m.block(id));
        for (int t : triesHolding(m, id)) {
            next.push_back(m.tries[static_cast<std::size_t>(t)].handler);
        }
        for (int n : next) {
            if (n >= 0 && seen.insert(n).second) {
                work.push_back(n);
            }
        }
    }
    // A try's first and last blocks move inwards to the reachable ones.
    std::vector<Try> kept;
    for (Try t : m.tries) {
        int s = m.position(t.first), e = m.position(t.last);
        while (s <= e && !seen.count(m.layout[static_cast<std::size_t>(s)])) {
            ++s;
        }
        while (e >= s && !seen.count(m.layout[static_cast<std::size_t>(e)])) {
            --e;
        }
        if (s <= e && seen.count(t.handler)) {
            kept.push_back({m.layout[static_cast<std::size_t>(s)], m.layout[static_cast<std::size_t>(e)], t.handler});
        }
    }
    m.tries = kept;
    std::vector<int> layout;
    for (int id : m.layout) {
        if (seen.count(id)) {
            layout.push_back(id);
        }
    }
    m.layout = layout;
    // Inner ranges first: the first entry that holds a throw handles it.
    std::stable_sort(m.tries.begin(), m.tries.end(), [&](const Try& a, const Try& b) {
        return m.position(a.last) - m.position(a.first) < m.position(b.last) - m.position(b.first);
    });
    for (Block& b : m.blocks) {
        b.fuel = false;
    }
    for (int id : m.layout) {
        for (int n : successors(m, m.block(id))) {
            if (m.position(n) <= m.position(id)) {
                m.block(n).fuel = true;
            }
        }
    }
}

// Takes a block out: edges to it go where it went (its fall or jump target,
// else its first target), a try it began or ended shrinks. A handler goes
// with its try.
// Takes a block out of the layout; the tries whose range began or ended
// with it shrink, and go when nothing is left in them (or it was their handler).
void removeFromLayout(Method& m, int id) {
    auto p = static_cast<std::size_t>(m.position(id));
    std::vector<Try> tries;
    for (Try t : m.tries) {
        if (t.handler == id || (t.first == id && t.last == id)) {
            continue;
        }
        if (t.first == id) {
            t.first = m.layout[p + 1];
        }
        if (t.last == id) {
            t.last = m.layout[p - 1];
        }
        tries.push_back(t);
    }
    m.tries = tries;
    m.layout.erase(m.layout.begin() + static_cast<std::ptrdiff_t>(p));
}

bool dropBlock(Method& m, int id) {
    int p = m.position(id);
    if (p >= 0 && m.block(id).handler) {
        removeFromLayout(m, id);
        return true;
    }
    if (p <= 0) {
        return false;  // the entry stays
    }
    Block& gone = m.block(id);
    int instead = gone.exit == Exit::Fall || gone.exit == Exit::Branch ? m.next(id)
                  : gone.targets.empty()                               ? -1
                                                                       : gone.targets.front();
    if (instead == id || instead < 0 || m.block(instead).depth != gone.depth) {
        return false;
    }
    for (int other : m.layout) {
        Block& b = m.block(other);
        for (int& t : b.targets) {
            if (t == id) {
                t = instead;
            }
        }
    }
    // Blocks that fell into it now fall into what follows it, or jump.
    int prev = p > 0 ? m.layout[static_cast<std::size_t>(p) - 1] : -1;
    removeFromLayout(m, id);
    if (prev >= 0) {
        Block& b = m.block(prev);
        if ((b.exit == Exit::Fall || b.exit == Exit::Branch) && m.next(prev) != instead) {
            if (b.exit == Exit::Fall) {
                b.exit = Exit::Jump;
                b.targets = {instead};
            } else {
                return false;  // a branch's fall cannot be moved; the caller gives up on this block
            }
        }
    }
    return true;
}

// A branch goes on to the next block only, a switch to its default only.
bool plainExit(Method& m, int id) {
    Block& b = m.block(id);
    if (b.exit == Exit::Branch) {
        b.exit = Exit::Fall;
        b.targets.clear();
        return true;
    }
    if (b.exit == Exit::Switch) {
        b.exit = Exit::Jump;
        b.targets.resize(1);
        b.onState = false;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- writing --

struct Names {
    AbcWriter* abc = nullptr;
    DocumentNames doc;
    std::uint32_t trace = 0, state = 0, intType = 0, catchVar = 0;
    std::uint32_t str(const std::string& text) { return abc->addString(text); }
};

class BodyWriter {
public:
    BodyWriter(const Method& m, Names& names) : m_(m), n_(names) {}

    BodySpec write(std::uint32_t method) {
        for (const Block& b : m_.blocks) {
            places_[b.id] = w_.place();
            ends_[b.id] = w_.place();
        }
        fuelOut_ = w_.place();
        w_.getlocal(0).pushscope();
        for (int i = 0; i < m_.locals; ++i) {
            w_.pushInteger(m_.initial[static_cast<std::size_t>(i)]);
            if (i == 0 && !m_.work) {
                w_.getlocal(1).add();  // the first local starts from the parameter
            }
            w_.convert_i().setlocal(m_.localReg(i));
        }
        w_.pushInteger(m_.fuel).setlocal(m_.fuelReg());
        for (int id : m_.layout) {
            needFuel_ = needFuel_ || m_.block(id).fuel;
        }
        for (int id : m_.layout) {
            block(m_.block(id));
        }
        if (needFuel_) {
            w_.at(fuelOut_);
            traceLocals("fuel");
            w_.getlocal(m_.localReg(0)).returnvalue();
        }
        for (const Try& t : m_.tries) {
            w_.tryRange(places_[t.first], ends_[t.last], places_[t.handler], 0, n_.catchVar);
        }
        return w_.body(method, m_.isStatic ? kDocumentStaticScope : kDocumentInstanceScope,
                       static_cast<std::uint32_t>(1 + m_.params()));
    }

private:
    std::uint32_t local(Rng& rng) { return m_.localReg(rng.below(m_.locals)); }
    std::string tag(const std::string& what) { return m_.name + " " + what; }

    // trace("NAME WHAT " + x + " " + y)
    void traceLocals(const std::string& what) {
        w_.findpropstrict(n_.trace).pushstring(n_.str(tag(what) + " ")).getlocal(m_.localReg(0)).add();
        for (int i = 1; i < m_.locals; ++i) {
            w_.pushstring(n_.str(" ")).add().getlocal(m_.localReg(i)).add();
        }
        w_.callpropvoid(n_.trace, 1);
    }

    void pushValue(Rng& rng) {
        switch (rng.below(4)) {
            case 0:
                w_.getlocal(local(rng));
                break;
            case 1:
                w_.getlocal(local(rng)).pushInteger(rng.range(1, 9)).add();
                break;
            case 2:
                w_.pushInteger(rng.range(-3, 30));
                break;
            default:
                w_.getlocal(local(rng)).getlocal(local(rng)).subtract();
                break;
        }
    }

    // Takes the value the predecessors left.
    void consume(const Block& b, Rng& rng) {
        std::uint32_t x = local(rng);
        switch (rng.below(3)) {
            case 0:
                w_.convert_i().setlocal(x);
                break;
            case 1:
                w_.getlocal(x).add().convert_i().setlocal(x);
                break;
            default:
                // trace("NAME jB " + value), the value under the string and the receiver.
                w_.pushstring(n_.str(tag("j" + std::to_string(b.id)) + " ")).swap().add();
                w_.findpropstrict(n_.trace).swap().callpropvoid(n_.trace, 1);
                break;
        }
    }

    void operation(Rng& rng) {
        std::uint32_t x = local(rng), y = local(rng);
        switch (rng.below(7)) {
            case 0:
                w_.inclocal_i(x);
                break;
            case 1:
                w_.declocal_i(x);
                break;
            case 2:
                w_.getlocal(x).pushInteger(rng.range(-5, 9)).add().convert_i().setlocal(x);
                break;
            case 3:
                w_.getlocal(x).getlocal(y);
                rng.chance(50) ? w_.add() : w_.subtract();
                w_.convert_i().setlocal(x);
                break;
            case 4:
                w_.getlocal(x).pushInteger(3).multiply().pushInteger(101).modulo().convert_i().setlocal(x);
                break;
            case 5:
                w_.getlocal(x).increment_i().setlocal(x);
                break;
            default:
                w_.getlocal(x).pushInteger(rng.range(1, 15)).bitxor_().setlocal(x);
                break;
        }
    }

    // Leaves a value for a block that takes one.
    void carryTo(int target, Rng& rng) {
        if (m_.block(target).depth == 1) {
            pushValue(rng);
        }
    }

    void condition(const Block& b, Rng& rng) {
        static const std::vector<std::uint8_t> compares = {0x0C, 0x0D, 0x0E, 0x0F, 0x13, 0x14,
                                                           0x15, 0x16, 0x17, 0x18, 0x19, 0x1A};
        CodeWriter::Place target = places_[b.targets.front()];
        std::uint32_t x = local(rng);
        switch (rng.below(5)) {
            case 0:
            case 1:
                w_.getlocal(x).pushInteger(rng.range(-2, 14)).branch(rng.pick(compares), target);
                break;
            case 2:
                w_.getlocal(x).getlocal(local(rng)).branch(rng.pick(compares), target);
                break;
            case 3:
                w_.getlocal(x);
                if (rng.chance(50)) {
                    w_.pushInteger(1).bitand_();
                }
                rng.chance(50) ? w_.iftrue(target) : w_.iffalse(target);
                break;
            default:
                w_.getlocal(x).pushInteger(rng.range(-2, 14));
                rng.chance(50) ? w_.lessthan() : w_.greaterthan();
                rng.chance(50) ? w_.iftrue(target) : w_.iffalse(target);
                break;
        }
    }

    void block(const Block& b) {
        Rng rng(b.detail);
        w_.at(places_[b.id]);
        if (b.handler) {
            // As asc writes a catch: the scope of `this` again, the catch
            // scope over the caught value, read back from it.
            auto index = static_cast<std::uint32_t>(handlerIndex(b.id));
            w_.getlocal(0)
                .pushscope()
                .newcatch(index)
                .dup()
                .setlocal(m_.catchReg())
                .dup()
                .pushscope()
                .swap()
                .setslot(1);
            w_.findpropstrict(n_.trace).pushstring(n_.str(tag("h" + std::to_string(b.id)) + " "));
            w_.getscopeobject(1).getslot(1).add().callpropvoid(n_.trace, 1);
            if (rng.chance(50)) {
                w_.getscopeobject(1).getslot(1).convert_i().setlocal(local(rng));
            }
            w_.popscope().kill(m_.catchReg());
        } else {
            if (b.fuel) {
                w_.label();  // a branch back must land on one
            }
            if (b.depth == 1) {
                consume(b, rng);
            }
            if (b.fuel) {
                if (rng.chance(50)) {
                    w_.declocal_i(m_.fuelReg());
                } else {
                    w_.getlocal(m_.fuelReg()).decrement_i().setlocal(m_.fuelReg());
                }
                w_.getlocal(m_.fuelReg()).pushInteger(0).branch(0x16, fuelOut_);  // ifle
            }
            traceLocals("b" + std::to_string(b.id));
        }
        int ops = rng.range(0, 2);
        for (int i = 0; i < ops; ++i) {
            operation(rng);
        }
        if (b.setState >= 0) {
            w_.getlocal(0).pushInteger(b.setState).setproperty(n_.state);
        }
        leave(b, rng);
        w_.at(ends_[b.id]);
    }

    void leave(const Block& b, Rng& rng) {
        int next = m_.next(b.id);
        switch (b.exit) {
            case Exit::Fall:
                carryTo(next, rng);
                break;
            case Exit::Jump:
                carryTo(b.targets.front(), rng);
                w_.jump(places_[b.targets.front()]);
                break;
            case Exit::Branch:
                carryTo(next, rng);
                condition(b, rng);
                break;
            case Exit::Switch: {
                carryTo(b.targets.front(), rng);
                if (b.onState) {
                    w_.getlocal(0).getproperty(n_.state);
                } else {
                    w_.getlocal(local(rng));
                    switch (rng.below(3)) {
                        case 0:
                            w_.pushInteger(rng.chance(50) ? 3 : 7).bitand_();
                            break;
                        case 1:
                            w_.pushInteger(static_cast<std::int32_t>(b.targets.size()) - 1).modulo().convert_i();
                            break;
                        default:
                            break;
                    }
                }
                std::vector<CodeWriter::Place> cases;
                for (std::size_t t = 1; t < b.targets.size(); ++t) {
                    cases.push_back(places_[b.targets[t]]);
                }
                w_.lookupswitch(places_[b.targets.front()], cases);
                break;
            }
            case Exit::Return:
                w_.getlocal(local(rng)).returnvalue();
                break;
            case Exit::Throw:
                if (rng.chance(50)) {
                    w_.getlocal(local(rng));
                } else if (m_.work && rng.chance(50)) {
                    w_.getlocal(0).getproperty(n_.state);
                } else {
                    w_.pushInteger(rng.range(100, 120));
                }
                w_.throw_();
                if (rng.chance(25) && (needFuel_ || b.id != m_.layout.back())) {
                    w_.jump(ends_[b.id]);  // never runs, as asc leaves a jump after a throw
                }
                break;
        }
    }

    int handlerIndex(int id) const {
        for (std::size_t t = 0; t < m_.tries.size(); ++t) {
            if (m_.tries[t].handler == id) {
                return static_cast<int>(t);
            }
        }
        throw std::logic_error("a handler without its try");
    }

    const Method& m_;
    Names& n_;
    CodeWriter w_;
    std::map<int, CodeWriter::Place> places_, ends_;
    CodeWriter::Place fuelOut_ = 0;
    bool needFuel_ = false;
};

std::string describe(const Method& m) {
    std::ostringstream out;
    out << (m.isStatic ? "static " : "") << m.name << ": " << m.locals << " locals, fuel " << m.fuel << "\n";
    for (int id : m.layout) {
        const Block& b = m.block(id);
        out << "  " << (b.handler ? "h" : "b") << b.id;
        if (b.depth) {
            out << " (takes a value)";
        }
        if (b.fuel) {
            out << " (fuel)";
        }
        out << ": " << exitName(b.exit);
        for (int t : b.targets) {
            out << " b" << t;
        }
        if (b.exit == Exit::Fall || b.exit == Exit::Branch) {
            out << " / next b" << m.next(id);
        }
        if (b.onState) {
            out << " on state";
        }
        if (b.setState >= 0) {
            out << ", state = " << b.setState;
        }
        out << "\n";
    }
    for (const Try& t : m.tries) {
        out << "  try b" << t.first << "..b" << t.last << " -> h" << t.handler << "\n";
    }
    return out.str();
}

struct Call {
    int method = 0;
    std::int32_t argument = 0;
};

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        if (!item.empty()) {
            out.push_back(item);
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: tolvask-gen-abc SEED OUT.swf [--only NAME,...] [--no-try NAME,...] "
                     "[--plain NAME:BLOCK,...] [--drop NAME:BLOCK,...] [--describe]\n");
        return 2;
    }
    std::uint64_t seed = std::strtoull(argv[1], nullptr, 10);
    std::string out = argv[2];
    std::set<std::string> only, noTry;
    std::vector<std::pair<std::string, int>> drops, plains;
    bool print = false;
    for (int i = 3; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--describe") {
            print = true;
        } else if ((arg == "--only" || arg == "--drop" || arg == "--plain" || arg == "--no-try") && i + 1 < argc) {
            for (const std::string& item : split(argv[++i])) {
                if (arg == "--only") {
                    only.insert(item);
                } else if (arg == "--no-try") {
                    noTry.insert(item);
                } else {
                    auto colon = item.find(':');
                    if (colon == std::string::npos) {
                        std::fprintf(stderr, "tolvask-gen-abc: %s wants NAME:BLOCK, not %s\n", arg.c_str(),
                                     item.c_str());
                        return 2;
                    }
                    (arg == "--drop" ? drops : plains)
                        .emplace_back(item.substr(0, colon), std::atoi(item.c_str() + colon + 1));
                }
            }
        } else {
            std::fprintf(stderr, "tolvask-gen-abc: unknown argument %s\n", arg.c_str());
            return 2;
        }
    }

    Rng rng(mix(seed, 0));
    std::vector<Method> methods;
    int randoms = rng.range(1, 3);
    for (int i = 0; i < randoms; ++i) {
        bool isStatic = rng.chance(50);
        methods.push_back(randomMethod((isStatic ? "f" : "m") + std::to_string(i), isStatic, mix(seed, 1 + i)));
    }
    if (rng.chance(70)) {
        methods.push_back(workMethod(mix(seed, 100)));
    }
    std::vector<Call> calls;
    for (std::size_t i = 0; i < methods.size(); ++i) {
        int count = methods[i].work ? rng.range(2, 4) : rng.range(1, 2);
        for (int c = 0; c < count; ++c) {
            calls.push_back(
                {static_cast<int>(i), methods[i].work ? rng.range(0, methods[i].cases + 1) : rng.range(-3, 12)});
        }
    }

    std::vector<bool> kept(methods.size(), true);
    for (std::size_t i = 0; i < methods.size(); ++i) {
        Method& m = methods[i];
        kept[i] = only.empty() || only.count(m.name);
        if (noTry.count(m.name)) {
            std::vector<int> layout;
            for (int id : m.layout) {
                if (!m.block(id).handler) {
                    layout.push_back(id);
                }
            }
            m.layout = layout;
            m.tries.clear();
        }
        settle(m);
        // Plain exits first, then drops, each in the order given.
        for (bool drop : {false, true}) {
            for (const auto& [name, id] : drop ? drops : plains) {
                if (name != m.name) {
                    continue;
                }
                if (id < 0 || id >= static_cast<int>(m.blocks.size()) || m.position(id) < 0) {
                    std::fprintf(stderr, "tolvask-gen-abc: %s has no block %d\n", name.c_str(), id);
                    return 3;
                }
                if (!(drop ? dropBlock(m, id) : plainExit(m, id))) {
                    std::fprintf(stderr, "tolvask-gen-abc: %s:%d cannot be %s\n", name.c_str(), id,
                                 drop ? "dropped" : "made plain");
                    return 3;
                }
                settle(m);
            }
        }
    }

    if (print) {
        for (std::size_t i = 0; i < methods.size(); ++i) {
            if (kept[i]) {
                std::fputs(describe(methods[i]).c_str(), stdout);
            }
        }
        std::fflush(stdout);
    }

    AbcWriter abc;
    Names names;
    names.abc = &abc;
    names.doc = documentNames(abc);
    names.trace = openName(abc, names.doc, "trace");
    names.state = openName(abc, names.doc, "state");
    names.intType = abc.qualifiedName("", "int");
    names.catchVar = abc.qualifiedName("", "e");
    DocumentClass doc;
    doc.instanceTraits.push_back(slotTrait(abc.qualifiedName("", "state"), 1, names.intType));

    std::vector<std::uint32_t> methodNames(methods.size());
    try {
        for (std::size_t i = 0; i < methods.size(); ++i) {
            if (!kept[i]) {
                continue;
            }
            const Method& m = methods[i];
            MethodSpec spec;
            if (!m.work) {
                spec.paramTypes = {names.intType};
            }
            spec.returnType = names.intType;
            std::uint32_t index = abc.addMethod(spec);
            abc.addBody(BodyWriter(m, names).write(index));
            methodNames[i] = openName(abc, names.doc, m.name);
            TraitSpec trait = methodTrait(abc.qualifiedName("", m.name), index);
            (m.isStatic ? doc.classTraits : doc.instanceTraits).push_back(trait);
        }

        // The constructor: each call in a try whose catch traces what came out.
        doc.constructor = abc.addMethod({});
        CodeWriter c;
        c.getlocal(0).pushscope().getlocal(0).constructsuper(0);
        std::uint32_t exception = 0;
        for (std::size_t n = 0; n < calls.size(); ++n) {
            const Call& call = calls[n];
            if (!kept[static_cast<std::size_t>(call.method)]) {
                continue;
            }
            const Method& m = methods[static_cast<std::size_t>(call.method)];
            std::uint32_t name = methodNames[static_cast<std::size_t>(call.method)];
            if (m.work) {
                c.getlocal(0).pushInteger(call.argument).setproperty(names.state);
            }
            CodeWriter::Place from = c.here();
            c.findpropstrict(names.trace).pushstring(names.str("r" + std::to_string(n) + " "));
            if (m.isStatic) {
                c.findpropstrict(name);
            } else {
                c.getlocal(0);
            }
            if (!m.work) {
                c.pushInteger(call.argument);
            }
            c.callproperty(name, m.work ? 0 : 1).add().callpropvoid(names.trace, 1);
            CodeWriter::Place to = c.here();
            CodeWriter::Place after = c.place();
            c.jump(after);
            CodeWriter::Place handler = c.here();
            c.getlocal(0).pushscope().newcatch(exception).dup().setlocal(1).dup().pushscope().swap().setslot(1);
            c.findpropstrict(names.trace).pushstring(names.str("x" + std::to_string(n) + " "));
            c.getscopeobject(1).getslot(1).add().callpropvoid(names.trace, 1).popscope().kill(1);
            c.at(after);
            c.tryRange(from, to, handler, 0, names.catchVar);
            ++exception;
            if (m.work) {
                c.findpropstrict(names.trace).pushstring(names.str("state ")).getlocal(0).getproperty(names.state);
                c.add().callpropvoid(names.trace, 1);
            }
        }
        c.findpropstrict(names.trace).pushstring(names.str("end")).callpropvoid(names.trace, 1).returnvoid();
        abc.addBody(c.body(doc.constructor, kDocumentInstanceScope, 1));
        addDocumentClass(abc, names.doc, doc);
    } catch (const std::logic_error& e) {
        std::fprintf(stderr, "tolvask-gen-abc: seed %llu: %s\n", static_cast<unsigned long long>(seed), e.what());
        return 1;
    }

    Bytes swf = documentSwf(abc.build());
    std::ofstream file(out, std::ios::binary);
    file.write(reinterpret_cast<const char*>(swf.data()), static_cast<std::streamsize>(swf.size()));
    if (!file) {
        std::fprintf(stderr, "tolvask-gen-abc: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
