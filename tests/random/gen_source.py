#!/usr/bin/env python3
"""Random ActionScript 3 programs for round trips, the same program for the same seed.

    gen_source.py [--seed S] [--depth D] [--size N] [--helpers H] OUTDIR

writes OUTDIR/Test.as: a class Test extending Sprite whose constructor (and a few helper
methods it calls) runs nested control flow over int, Number, String, Boolean, Array and
Object locals and traces them: if/else-if chains, while, do-while, for, for-in and for each
loops (some labelled, left by labelled break and continue), switches over ints and strings
(fall-through, default anywhere), try/catch/finally with throw, rethrow and exits through the
finally, logic as conditions and as values, increments used as values, closures over locals
that change. Every loop takes from the method's `fuel`, so every program ends; nothing
depends on timing or on the order of an object's keys.

--depth bounds the nesting of statements (default 3), --size the number of statements of
the constructor (default 22; helpers get a third each), --helpers the number of helper
methods (default: 1 to 3, from the seed).

The program is built as a tree of statements (Line, Compound, Block) so that the harness
(scripts/random-roundtrip --shrink) can delete statements and still print valid source.
"""

import argparse
import itertools
import os
import random
import sys

INDENT = "    "
STRINGS = ["a", "b", "ab", "xy", "", "Q", "zz", "b2"]
INT_RANGE = (-4, 12)


# ---------------------------------------------------------------------------- tree --

_ids = itertools.count(1)


class Line:
    """One statement on one line. A protected line (a loop's fuel check, the last trace)
    is never deleted when shrinking. A trace has args (its tag first, then its values),
    whose values shrinking may leave out."""

    def __init__(self, text, protected=False, args=None):
        self.id = next(_ids)
        self.text = text
        self.protected = protected
        self.args = args

    def render(self, edit):
        if isinstance(edit, tuple):
            return "trace(%s);" % ", ".join([self.args[0]] + [self.args[1 + i] for i in edit])
        return self.text


def trace_line(tag, values):
    return Line("trace(%s);" % ", ".join([tag] + values), args=[tag] + values)


class Block:
    """Statements printed `shift` levels deeper than the statement holding them."""

    def __init__(self, stmts=None, shift=1):
        self.stmts = stmts if stmts is not None else []
        self.shift = shift


class Compound:
    """A statement of several lines: parts are lines (str) at the statement's indentation
    and Blocks one level deeper, e.g. ["while (c) {", Block, "}"]."""

    def __init__(self, parts, protected=False):
        self.id = next(_ids)
        self.parts = parts
        self.protected = protected

    def blocks(self):
        return [p for p in self.parts if isinstance(p, Block)]


def render_stmts(stmts, level, out, edits):
    """Appends the lines of stmts; edits maps a node id to "del" (left out) or to the index
    of the block that replaces the statement (its body printed in its place)."""
    for s in stmts:
        e = edits.get(s.id)
        if e == "del":
            continue
        if isinstance(s, Line):
            out.append(INDENT * level + s.render(e))
        elif e is not None:
            render_stmts(s.blocks()[e].stmts, level, out, edits)
        else:
            for p in s.parts:
                if isinstance(p, Block):
                    render_stmts(p.stmts, level + p.shift, out, edits)
                else:
                    out.append(INDENT * level + p if p else "")


def group(stmts):
    """Statements that are deleted together, printed at the level of the statement."""
    return Compound([Block(stmts, shift=0)])


def walk(stmts):
    """Every node under stmts, outer before inner."""
    for s in stmts:
        yield s
        if isinstance(s, Compound):
            for b in s.blocks():
                yield from walk(b.stmts)


class Program:
    """The class body (members: field lines, the constructor and helpers as Compounds)."""

    def __init__(self, header, members, footer, seed):
        self.header, self.members, self.footer, self.seed = header, members, footer, seed

    def render(self, edits=None):
        out = list(self.header)
        render_stmts(self.members, 2, out, edits or {})
        out += self.footer
        return "\n".join(out) + "\n"

    def nodes(self):
        return list(walk(self.members))


# ---------------------------------------------------------------------------- scope --

class Func:
    """What one method (or the constructor) can use."""

    def __init__(self, name, ret=None):
        self.name = name
        self.ret = ret              # None: void
        self.vars = {t: [] for t in ("int", "Number", "String", "Boolean", "Array", "Object")}
        self.readonly = {"int": [], "String": []}   # loop variables: read, never written
        self.closures = []          # (name, kind) kind: "int" (x:int):int, "void" ():void
        self.helpers = []           # (name, ret, params) the constructor may call


class Ctx:
    """Where a statement goes: its nesting, the loops it may leave, what catches a throw."""

    def __init__(self, depth=0, loops=(), breakable=False, catch=None, can_return=True):
        self.depth = depth
        self.loops = loops          # enclosing loops of this method, outer first: label or None
        self.breakable = breakable  # an unlabelled break has a target (a loop or a switch)
        self.catch = catch          # None, "error" (Error and subclasses) or "any"
        self.can_return = can_return

    def but(self, **kw):
        c = Ctx(self.depth, self.loops, self.breakable, self.catch, self.can_return)
        for k, v in kw.items():
            setattr(c, k, v)
        return c


class Gen:
    def __init__(self, seed, depth=3, size=22, helpers=None):
        self.r = random.Random(seed)
        self.seed = seed
        self.max_depth = depth
        self.size = size
        self.n_helpers = helpers
        self.counter = itertools.count()
        self.tags = itertools.count(1)

    # -- small helpers --

    def chance(self, p):
        return self.r.random() < p

    def pick(self, seq):
        return self.r.choice(seq)

    def uid(self, prefix):
        return "%s%d" % (prefix, next(self.counter))

    def tag(self):
        return '"@%d"' % next(self.tags)

    def weighted(self, options):
        """options: [(weight, value)]; a value that is None is not available."""
        options = [(w, v) for w, v in options if v is not None and w > 0]
        total = sum(w for w, _ in options)
        x = self.r.random() * total
        for w, v in options:
            x -= w
            if x < 0:
                return v
        return options[-1][1]

    # -- expressions: each returns source text, parenthesised where it could bind loosely --

    def ints(self, f, writable=False):
        return f.vars["int"] + ([] if writable else f.readonly["int"])

    def strs(self, f, writable=False):
        return f.vars["String"] + ([] if writable else f.readonly["String"])

    def int_lit(self):
        n = self.r.randint(*INT_RANGE)
        return "(%d)" % n if n < 0 else str(n)

    def int_expr(self, f, d=0):
        iv = self.ints(f)
        wv = self.ints(f, True)
        leaf = d >= 2
        kind = self.weighted([
            (3, "lit"), (5 if iv else 0, "var"),
            (0 if leaf or not wv else 1.2, "incdec"),
            (0 if leaf else 3, "arith"), (0 if leaf else 1.2, "mod"), (0 if leaf else 1, "bits"),
            (1 if self.strs(f) else 0, "slen"), (1 if f.vars["Array"] else 0, "alen"),
            (0 if leaf else 1, "cond"), (0 if leaf else 0.7, "num"),
            (0 if leaf or not f.vars["Array"] else 1, "elem"),
            (0 if leaf else 0.6, "logic"), (0 if leaf else 0.6, "math"),
            (0 if leaf or not self.callables(f, "int") else 1.2, "call"),
            (0 if leaf or not f.vars["Object"] else 0.5, "field"),
        ])
        if kind == "lit":
            return self.int_lit()
        if kind == "var":
            return self.pick(iv)
        if kind == "incdec":
            v = self.pick(wv)
            return self.pick(["%s++", "%s--", "++%s", "--%s"]) % v
        if kind == "arith":
            op = self.pick(["+", "-", "+", "-", "*"])
            return "(%s %s %s)" % (self.int_expr(f, d + 1), op, self.int_expr(f, d + 1))
        if kind == "mod":
            return "(%s %% %d)" % (self.int_expr(f, d + 1), self.r.randint(2, 7))
        if kind == "bits":
            op = self.pick(["& 7", "| 2", ">> 1", "<< 2", "^ 5"])
            return "(%s %s)" % (self.int_expr(f, d + 1), op)
        if kind == "slen":
            return "%s.length" % self.pick(self.strs(f))
        if kind == "alen":
            return "%s.length" % self.pick(f.vars["Array"])
        if kind == "cond":
            return "(%s ? %s : %s)" % (self.bool_expr(f, d + 1), self.int_expr(f, d + 1),
                                       self.int_expr(f, d + 1))
        if kind == "num":
            return "int(%s)" % self.num_expr(f, d + 1)
        if kind == "elem":
            a = self.pick(f.vars["Array"])
            if wv and self.chance(0.5):
                idx = self.pick(["%s++", "%s--", "++%s"]) % self.pick(wv)
            else:
                idx = "(%s & 3)" % self.int_expr(f, d + 1)
            return "int(%s[%s])" % (a, idx)
        if kind == "logic":
            return "(%s %s %s)" % (self.int_expr(f, d + 1), self.pick(["||", "&&"]), self.int_expr(f, d + 1))
        if kind == "math":
            if self.chance(0.5):
                return "Math.max(%s, %s)" % (self.int_expr(f, d + 1), self.int_expr(f, d + 1))
            return "Math.abs(%s)" % self.int_expr(f, d + 1)
        if kind == "call":
            return self.call(f, "int", d)
        if kind == "field":
            return "int(%s.%s)" % (self.pick(f.vars["Object"]), self.pick(["x", "y"]))
        raise AssertionError(kind)

    def num_expr(self, f, d=0):
        leaf = d >= 2
        kind = self.weighted([
            (2, "lit"), (4 if f.vars["Number"] else 0, "var"), (0 if leaf else 2, "arith"),
            (1.5, "int"), (0 if leaf else 1, "cond"), (0 if leaf else 0.7, "floor"),
            (0 if leaf or not self.callables(f, "Number") else 1, "call"),
        ])
        if kind == "lit":
            return self.pick(["0.5", "1.25", "2", "(-1.5)", "3.75", "0.1", "10"])
        if kind == "var":
            return self.pick(f.vars["Number"])
        if kind == "arith":
            return self._num_arith(f, d, self.num_expr(f, d + 1))
        if kind == "int":
            return self.int_expr(f, d + 1)
        if kind == "cond":
            return "(%s ? %s : %s)" % (self.bool_expr(f, d + 1), self.num_expr(f, d + 1),
                                       self.num_expr(f, d + 1))
        if kind == "floor":
            return "Math.%s(%s)" % (self.pick(["floor", "round", "ceil"]), self.num_expr(f, d + 1))
        if kind == "call":
            return self.call(f, "Number", d)
        raise AssertionError(kind)

    def _num_arith(self, f, d, a):
        form = self.pick(["(%s * 1.5)", "(%s / 4)", "(%s + 0.25)", "(%s - %s)", "(%s + %s)"])
        if form.count("%s") == 2:
            return form % (a, self.int_expr(f, d + 1) if self.chance(0.5) else self.num_expr(f, d + 1))
        return form % a

    def str_expr(self, f, d=0):
        leaf = d >= 2
        sv = self.strs(f)
        kind = self.weighted([
            (2, "lit"), (4 if sv else 0, "var"), (0 if leaf else 2, "concat"),
            (0 if leaf or not sv else 1, "char"), (0 if leaf or not sv else 0.7, "substr"),
            (0 if leaf else 1, "num"), (0 if leaf or not sv else 0.5, "upper"),
            (0 if leaf else 1, "cond"), (0 if leaf or not f.vars["Array"] else 0.7, "join"),
            (0 if leaf or not sv else 0.6, "logic"),
            (0 if leaf or not self.callables(f, "String") else 1.2, "call"),
        ])
        if kind == "lit":
            return '"%s"' % self.pick(STRINGS)
        if kind == "var":
            return self.pick(sv)
        if kind == "concat":
            right = self.str_expr(f, d + 1) if self.chance(0.5) else self.int_expr(f, d + 1)
            return "(%s + %s)" % (self.str_expr(f, d + 1), right)
        if kind == "char":
            return "%s.charAt(%s)" % (self.pick(sv), self.int_expr(f, d + 1))
        if kind == "substr":
            return "%s.substr(%s, 2)" % (self.pick(sv), self.int_expr(f, d + 1))
        if kind == "num":
            return "String(%s)" % (self.int_expr(f, d + 1) if self.chance(0.6) else self.num_expr(f, d + 1))
        if kind == "upper":
            return "%s.toUpperCase()" % self.pick(sv)
        if kind == "cond":
            return "(%s ? %s : %s)" % (self.bool_expr(f, d + 1), self.str_expr(f, d + 1),
                                       self.str_expr(f, d + 1))
        if kind == "join":
            return '%s.join("%s")' % (self.pick(f.vars["Array"]), self.pick([",", "-", ""]))
        if kind == "logic":
            return "(%s %s %s)" % (self.pick(sv), self.pick(["||", "&&"]), self.str_expr(f, d + 1))
        if kind == "call":
            return self.call(f, "String", d)
        raise AssertionError(kind)

    def bool_expr(self, f, d=0):
        leaf = d >= 2
        kind = self.weighted([
            (4, "cmp"), (2 if f.vars["Boolean"] else 0, "var"), (0 if leaf else 1.5, "not"),
            (0 if leaf else 2.5, "andor"), (0 if leaf else 0.7, "cond"), (1, "scmp"),
            (0.6 if f.vars["Number"] else 0, "ncmp"), (0 if leaf or not self.ints(f, True) else 1, "incmp"),
            (0.5 if f.vars["Array"] else 0, "index"),
            (0 if leaf or not self.callables(f, "Boolean") else 1, "call"),
        ])
        if kind == "cmp":
            return "%s %s %s" % (self.int_expr(f, d + 1), self.pick(["<", "<=", ">", ">=", "==", "!="]),
                                 self.int_expr(f, d + 1))
        if kind == "var":
            return self.pick(f.vars["Boolean"])
        if kind == "not":
            return "!(%s)" % self.bool_expr(f, d + 1)
        if kind == "andor":
            return "(%s) %s (%s)" % (self.bool_expr(f, d + 1), self.pick(["&&", "||"]), self.bool_expr(f, d + 1))
        if kind == "cond":
            return "(%s ? %s : %s)" % (self.bool_expr(f, d + 1), self.bool_expr(f, d + 1), self.bool_expr(f, d + 1))
        if kind == "scmp":
            return "%s %s %s" % (self.str_expr(f, d + 1), self.pick(["==", "!=", "<", ">"]), self.str_expr(f, d + 1))
        if kind == "ncmp":
            return "%s %s %s" % (self.num_expr(f, d + 1), self.pick(["<", ">=", "!=", "=="]), self.num_expr(f, d + 1))
        if kind == "incmp":
            v = self.pick(self.ints(f, True))
            return "%s %s %s" % (self.pick(["%s++", "%s--", "++%s", "--%s"]) % v,
                                 self.pick(["<", ">", "<=", ">="]), self.int_lit())
        if kind == "index":
            return "%s.indexOf(%s) %s" % (self.pick(f.vars["Array"]), self.int_expr(f, d + 1),
                                          self.pick([">= 0", "< 0", "== -1"]))
        if kind == "call":
            return self.call(f, "Boolean", d)
        raise AssertionError(kind)

    def expr(self, f, t, d=0):
        return {"int": self.int_expr, "Number": self.num_expr, "String": self.str_expr,
                "Boolean": self.bool_expr}[t](f, d)

    def callables(self, f, t):
        out = [("h", h) for h in f.helpers if h[1] == t]
        if t == "int":
            out += [("c", c) for c in f.closures if c[1] == "int"]
        return out

    def call(self, f, t, d):
        kind, c = self.pick(self.callables(f, t))
        if kind == "c":
            return "int(%s(%s))" % (c[0], self.int_expr(f, 2))
        name, _, params = c
        return "%s(%s)" % (name, ", ".join(self.expr(f, p, 2) for p in params))

    def assignable_string(self, f):
        """A String value that cannot grow without bound when assigned in a loop."""
        e = self.str_expr(f)
        if any(v in e for v in self.strs(f)) or ".join(" in e or "h" in e:
            if not (e.startswith("(") and e.endswith(")")) and not e.isidentifier():
                e = "(%s)" % e
            return "%s.substr(%s, 10)" % (e, self.pick(["0", "-10"]))
        return e

    # -- statements --

    def trace_vars(self, f, k=None):
        everything = [v for t in ("int", "Number", "String", "Boolean") for v in f.vars[t]]
        everything += ["%s.join()" % a for a in f.vars["Array"]]
        everything += ["%s.x" % o for o in f.vars["Object"]]
        if k is not None and len(everything) > k:
            everything = self.r.sample(everything, k)
        return trace_line(self.tag(), everything)

    def simple(self, f, ctx):
        wv = self.ints(f, True)
        kind = self.weighted([
            (4 if wv else 0, "int"), (1.5 if wv else 0, "incstmt"), (1.5 if f.vars["Number"] else 0, "num"),
            (2 if f.vars["String"] else 0, "str"), (1.5 if f.vars["Boolean"] else 0, "bool"),
            (1.2 if f.vars["Array"] else 0, "arr"), (0.7 if f.vars["Object"] else 0, "obj"),
            (2.5, "trace"), (0.8 if any(c[1] == "void" for c in f.closures) else 0, "closure"),
            (0.8 if any(h[1] is None for h in f.helpers) else 0, "vcall"),
        ])
        if kind == "int":
            v = self.pick(wv)
            op = self.pick(["=", "=", "+=", "-=", "*=", "%="])
            if op == "%=":
                return Line("%s %%= %d;" % (v, self.r.randint(2, 9)))
            if op == "*=":
                return Line("%s *= %s;" % (v, self.pick(["2", "3", "(-1)"])))
            return Line("%s %s %s;" % (v, op, self.int_expr(f)))
        if kind == "incstmt":
            return Line(self.pick(["%s++;", "%s--;", "++%s;", "--%s;"]) % self.pick(wv))
        if kind == "num":
            v = self.pick(f.vars["Number"])
            return Line("%s %s %s;" % (v, self.pick(["=", "+=", "-="]), self.num_expr(f)))
        if kind == "str":
            v = self.pick(f.vars["String"])
            if self.chance(0.35):
                return Line("%s += %s;" % (v, self.pick(['"%s"' % self.pick(STRINGS[:4]),
                                                         "String(%s)" % self.int_expr(f, 1)])))
            return Line("%s = %s;" % (v, self.assignable_string(f)))
        if kind == "bool":
            v = self.pick(f.vars["Boolean"])
            if self.chance(0.25):
                return Line("%s = !%s;" % (v, v))
            return Line("%s = %s;" % (v, self.bool_expr(f)))
        if kind == "arr":
            a = self.pick(f.vars["Array"])
            form = self.r.randint(0, 3)
            if form == 0:
                return Line("%s.push(%s);" % (a, self.int_expr(f)))
            if form == 1:
                return Line("if (%s.length < 6) %s.push(%s);" % (a, a, self.str_expr(f, 1)))
            if form == 2:
                return Line("%s[%s & 3] = %s;" % (a, self.int_expr(f, 1), self.int_expr(f)))
            return Line("%s.%s();" % (a, self.pick(["reverse", "shift", "pop"])) if self.chance(0.3)
                        else "%s.reverse();" % a)
        if kind == "obj":
            o = self.pick(f.vars["Object"])
            if self.chance(0.5):
                return Line("%s.x = %s;" % (o, self.int_expr(f)))
            return Line('%s["y"] = %s;' % (o, self.assignable_string(f)))
        if kind == "trace":
            if self.chance(0.5):
                return self.trace_vars(f, self.r.randint(1, 3))
            t = self.pick(["int", "String", "Boolean", "Number"])
            return Line("trace(%s, %s);" % (self.tag(), self.expr(f, t)))
        if kind == "closure":
            c = self.pick([c for c in f.closures if c[1] == "void"])
            return Line("%s();" % c[0])
        if kind == "vcall":
            name, _, params = self.pick([h for h in f.helpers if h[1] is None])
            return Line("%s(%s);" % (name, ", ".join(self.expr(f, p, 1) for p in params)))
        raise AssertionError(kind)

    def jump(self, f, ctx):
        """A break, continue, return or throw that this place allows, or None."""
        options = []
        if ctx.breakable:
            options.append((2, "break;"))
        if ctx.loops:
            options.append((2, "continue;"))
            labelled = [l for l in ctx.loops if l]
            if labelled:
                options.append((2, "break %s;" % self.pick(labelled)))
                options.append((2, "continue %s;" % self.pick(labelled)))
        if ctx.can_return and f.ret is not None:
            options.append((2, "return %s;" % self.expr(f, f.ret)))
        elif ctx.can_return and f.ret is None and f.name != "Test":
            options.append((1, "return;"))
        if ctx.catch:
            options.append((2, "throw %s;" % self.throw_value(f, ctx.catch)))
        if not options:
            return None
        return self.weighted(options)

    def throw_value(self, f, catch):
        forms = ['new Error("e" + %s)' % self.int_expr(f, 1), 'new RangeError("r")',
                 'new TypeError("t" + %s)' % self.str_expr(f, 2)]
        if catch == "any":
            forms += ['"s" + %s' % self.int_expr(f, 1), self.int_expr(f, 1)]
        return self.pick(forms)

    def block(self, f, ctx, budget):
        """Statements for one block, ending with an exit now and then."""
        stmts = []
        n = max(1, budget)
        while n > 0:
            s, used = self.statement(f, ctx, n)
            stmts.append(s)
            n -= used
        if self.chance(0.25):
            j = self.jump(f, ctx)
            if j:
                stmts.append(Line(j) if self.chance(0.4) else
                             Line("if (%s) %s" % (self.bool_expr(f), j)))
        if ctx.depth > 0 and self.chance(0.3):
            stmts.append(self.trace_vars(f, self.r.randint(1, 3)))
        return Block(stmts)

    def statement(self, f, ctx, budget):
        """One statement and the part of the budget it used."""
        deep = ctx.depth >= self.max_depth or budget < 3
        kind = self.weighted([
            (6, "simple"), (0 if deep else 2.5, "if"), (0 if deep else 1.2, "while"),
            (0 if deep else 1, "do"), (0 if deep else 1.3, "for"), (0 if deep or not f.vars["Array"] else 0.8, "forin"),
            (0 if deep else 1.5, "switch"), (0 if deep else 1.3, "try"),
            (0 if deep or not self.ints(f, True) else 0.4, "closures"),
            (1.2 if ctx.loops or ctx.breakable or ctx.catch or (ctx.can_return and f.ret) else 0, "jumpif"),
            (0 if deep or not f.vars["Object"] else 0.3, "keys"),
        ])
        inner = max(1, (budget - 1) // self.r.randint(2, 3))
        if kind == "simple":
            return self.simple(f, ctx), 1
        if kind == "jumpif":
            j = self.jump(f, ctx)
            if j is None:
                return self.simple(f, ctx), 1
            return Line("if (%s) %s" % (self.bool_expr(f), j)), 1
        sub = ctx.but(depth=ctx.depth + 1)
        if kind == "if":
            return self.if_chain(f, sub, inner)
        if kind in ("while", "do", "for", "forin"):
            return self.loop(f, sub, kind, inner)
        if kind == "switch":
            return self.switch(f, sub, inner)
        if kind == "try":
            return self.try_stmt(f, sub, inner)
        if kind == "closures":
            return self.closure_loop(f, sub), 4
        if kind == "keys":
            return self.sorted_keys(f), 3
        raise AssertionError(kind)

    def if_chain(self, f, ctx, budget):
        parts = ["if (%s) {" % self.bool_expr(f), self.block(f, ctx, budget)]
        used = budget + 1
        for _ in range(self.weighted([(5, 0), (3, 1), (1, 2)])):
            parts += ["} else if (%s) {" % self.bool_expr(f), self.block(f, ctx, budget // 2)]
            used += budget // 2 + 1
        if self.chance(0.5):
            parts += ["} else {", self.block(f, ctx, budget // 2)]
            used += budget // 2
        parts.append("}")
        return Compound(parts), used

    def guard(self):
        return Line(self.pick(["if (fuel-- <= 0) break;", "if (--fuel < 0) break;",
                               "if (!(fuel-- > 0)) break;"]), protected=True)

    def loop(self, f, ctx, kind, budget):
        label = self.uid("L") if self.chance(0.3) else None
        body_ctx = ctx.but(loops=ctx.loops + (label,), breakable=True)
        head = label + ": " if label else ""
        guard_in_body = True
        counter = None
        if kind == "while":
            form = self.r.randint(0, 2)
            if form == 0:
                header = "while (%s) {" % self.bool_expr(f)
            elif form == 1:
                header, guard_in_body = "while (fuel-- > 0 && (%s)) {" % self.bool_expr(f), False
            else:
                header, guard_in_body = "while (--fuel >= 0) {", False
            parts = [head + header, None, "}"]
        elif kind == "do":
            form = self.r.randint(0, 2)
            wv = self.ints(f, True)
            if form == 0:
                tail = "} while (%s);" % self.bool_expr(f)
            elif form == 1 and wv:
                tail = "} while (%s-- > %s);" % (self.pick(wv), self.pick(["0", "1", "(-2)"]))
            else:
                tail, guard_in_body = "} while (fuel-- > 0 && (%s));" % self.bool_expr(f), False
            parts = [head + "do {", None, tail]
        elif kind == "for":
            counter = self.uid("k")
            form = self.r.randint(0, 3)
            lo, hi = self.r.randint(0, 2), self.r.randint(2, 5)
            if form == 0:
                header = "for (var %s:int = %d; %s < %d; %s++) {" % (counter, lo, counter, hi, counter)
            elif form == 1:
                header = "for (var %s:int = %d; %s > %d; %s -= 2) {" % (counter, hi + 2, counter, lo, counter)
            elif form == 2:
                header = "for (var %s:int = %d; %s-- > 0; ) {" % (counter, hi, counter)
            else:
                header, guard_in_body = "for (var %s:int = %d; %s < %d && fuel-- > 0; ++%s) {" % (
                    counter, lo, counter, hi + 1, counter), False
            parts = [head + header, None, "}"]
        else:   # for-in / for each over an array
            a = self.pick(f.vars["Array"])
            if self.chance(0.5):
                counter = self.uid("k")
                header = "for (var %s:String in %s) {" % (counter, a)
                f.readonly["String"].append(counter)
            else:
                counter = self.uid("v")
                t = self.pick(["int", "*"])
                header = "for each (var %s:%s in %s) {" % (counter, t, a)
                if t == "int":
                    f.readonly["int"].append(counter)
                else:
                    counter = "String(%s)" % counter
                    f.readonly["String"].append(counter)
            parts = [head + header, None, "}"]
            body = self.loop_body(f, body_ctx, budget, guard_in_body, avoid=a)
            for kept in f.readonly.values():
                if counter in kept:
                    kept.remove(counter)
            parts[1] = body
            return Compound(parts), budget + 2
        if counter:
            f.readonly["int"].append(counter)
        parts[1] = self.loop_body(f, body_ctx, budget, guard_in_body)
        if counter:
            f.readonly["int"].remove(counter)
        return Compound(parts), budget + 2

    def loop_body(self, f, ctx, budget, guard, avoid=None):
        saved = f.vars["Array"]
        if avoid:   # no writes to the array being iterated
            f.vars["Array"] = [a for a in saved if a != avoid]
        body = self.block(f, ctx, budget)
        f.vars["Array"] = saved
        if guard:
            body.stmts.insert(0, self.guard())
        return body

    def switch(self, f, ctx, budget):
        sv, wv = self.strs(f), self.ints(f, True)
        if sv and self.chance(0.35):
            subject = self.pick(["%s", "%s.charAt(0)", "%s.substr(0, 2)"]) % self.pick(sv)
            values = ['"%s"' % s for s in self.r.sample(STRINGS, self.r.randint(2, 4))]
        else:
            iv = self.ints(f)
            subject = self.pick(["%s", "%s %% 4", "%s & 3"]) % (self.pick(iv) if iv else "fuel")
            if wv and self.chance(0.2):
                subject = self.pick(["%s++", "--%s"]) % self.pick(wv)
            values = [str(v) if v >= 0 else "(%d)" % v
                      for v in self.r.sample(range(-1, 6), self.r.randint(2, 5))]
        case_ctx = ctx.but(breakable=True)
        labels = ["case %s:" % v for v in values]
        if self.chance(0.8):
            labels.insert(self.r.randint(0, len(labels)), "default:")
        parts, used = ["switch (%s) {" % subject], 1
        i = 0
        while i < len(labels):
            group = [labels[i]]
            while i + 1 < len(labels) and self.chance(0.25):   # labels sharing one body
                i += 1
                group.append(labels[i])
            i += 1
            parts += [INDENT + g for g in group]
            body = self.block(f, case_ctx, max(1, budget // 3))
            used += budget // 3
            if not body.stmts or not self.ends_with_jump(body):
                end = self.weighted([(6, "break;"), (3, None), (1, "jump")])
                if end == "jump":
                    end = self.jump(f, case_ctx)
                if end:
                    body.stmts.append(Line(end))
            body.shift = 2     # case labels one level in, their statements two
            parts.append(body)
        parts.append("}")
        return Compound(parts), used

    @staticmethod
    def ends_with_jump(body):
        last = body.stmts[-1] if body.stmts else None
        return isinstance(last, Line) and last.text.split(" ")[0].rstrip(";") in (
            "break", "continue", "return", "throw")

    def try_stmt(self, f, ctx, budget):
        has_catch = self.chance(0.8)
        has_finally = not has_catch or self.chance(0.45)
        catches = []
        if has_catch:
            catches = self.pick([["Error"], ["RangeError", "Error"], ["*"], ["TypeError", "*"], ["Error", "*"]])
        body_catch = ("any" if "*" in catches else "error") if has_catch else ctx.catch
        parts = ["try {", self.block(f, ctx.but(catch=body_catch), budget)]
        used = budget + 2
        for t in catches:
            e = self.uid("e")
            parts.append("} catch (%s:%s) {" % (e, t))
            first = Line("trace(%s, %s);" % (self.tag(), ("%s.message" % e) if t != "*" else e))
            # asc.jar finds no target for a labelled break or continue inside a catch block.
            handler_ctx = ctx.but(loops=tuple(None for _ in ctx.loops))
            handler = self.block(f, handler_ctx, max(1, budget // 3))
            handler.stmts.insert(0, first)
            rethrow_ok = ctx.catch == "any" or (ctx.catch == "error" and t != "*")
            if rethrow_ok and self.chance(0.3):
                handler.stmts.append(Line("throw %s;" % e) if self.chance(0.5)
                                     else Line("if (%s) throw %s;" % (self.bool_expr(f), e)))
            parts.append(handler)
            used += budget // 3
        if has_finally:
            parts.append("} finally {")
            fin = self.block(f, Ctx(ctx.depth, (), False, None, False), max(1, budget // 3))
            fin.stmts.insert(0, Line("trace(%s);" % self.tag()))
            parts.append(fin)
            used += budget // 3
        parts.append("}")
        return Compound(parts), used

    def closure_loop(self, f, ctx):
        """Closures made in a loop capture the loop's variable and a local that changes."""
        arr, k, g = self.uid("fs"), self.uid("k"), self.uid("g")
        v = self.pick(self.ints(f, True))
        body = Block([self.guard(),
                      Line("%s.push(function():int { return %s * 10 + %s; });" % (arr, k, v)),
                      Line("%s += %s;" % (v, self.pick(["1", k, "2"])))])
        loop = Compound(["for (var %s:int = 0; %s < %d; %s++) {" % (k, k, self.r.randint(2, 4), k), body, "}"])
        call = Compound(["for each (var %s:Function in %s) {" % (g, arr),
                         Block([Line("trace(%s, %s());" % (self.tag(), g))]), "}"])
        return group([Line("var %s:Array = [];" % arr), loop, call])

    def sorted_keys(self, f):
        o = self.pick(f.vars["Object"])
        keys, k = self.uid("keys"), self.uid("k")
        return group([
            Line("var %s:Array = [];" % keys),
            Compound(["for (var %s:String in %s) {" % (k, o), Block([Line("%s.push(%s);" % (keys, k))]), "}"]),
            Line("%s.sort();" % keys),
            Line('trace(%s, %s.join(","));' % (self.tag(), keys))])

    # -- methods --

    def declare(self, f, t, name, value):
        f.vars[t].append(name)
        return Line("var %s:%s = %s;" % (name, t, value))

    def locals_for(self, f, few=False):
        lines = []
        n_int = self.r.randint(1, 2) if few else self.r.randint(2, 3)
        for _ in range(n_int):
            lines.append(self.declare(f, "int", self.uid("i"), self.int_lit()))
        if not few or self.chance(0.5):
            lines.append(self.declare(f, "Number", self.uid("n"), self.pick(["0.5", "2.25", "(-3)", "1"])))
        for _ in range(1 if few else self.r.randint(1, 2)):
            lines.append(self.declare(f, "String", self.uid("s"), '"%s"' % self.pick(STRINGS)))
        if not few or self.chance(0.5):
            lines.append(self.declare(f, "Boolean", self.uid("b"), self.pick(["true", "false"])))
        if not few or self.chance(0.4):
            items = [self.int_lit() for _ in range(self.r.randint(2, 4))]
            lines.append(self.declare(f, "Array", self.uid("a"), "[%s]" % ", ".join(items)))
        if not few and self.chance(0.6):
            lines.append(self.declare(f, "Object", self.uid("o"), '{x: %s, y: "%s"}' % (
                self.int_lit(), self.pick(STRINGS))))
        return lines

    def closures_for(self, f):
        lines = []
        for _ in range(self.weighted([(3, 0), (4, 1), (2, 2)])):
            name = self.uid("f")
            v = self.pick(f.vars["int"])
            if self.chance(0.5):
                x = self.uid("x")
                others = [w for w in f.vars["int"] if w != v] or [v]
                body = self.pick(["return %s + %s * 2;" % (x, v),
                                  "%s += %s; return %s - %s;" % (v, x, v, self.pick(others))])
                lines.append(Line("var %s:Function = function(%s:int):int { %s };" % (name, x, body)))
                f.closures.append((name, "int"))
            else:
                s = f.vars["String"][0]
                body = self.pick(["%s++;" % v, '%s = (%s + "c").substr(-6);' % (s, s),
                                  "%s += %s.length;" % (v, s)])
                lines.append(Line("var %s:Function = function():void { %s };" % (name, body)))
                f.closures.append((name, "void"))
        return lines

    def method(self, f, head, params_lines, budget, fuel):
        body = [Line("var fuel:int = %d;" % fuel, protected=True)] + params_lines
        body += self.locals_for(f, few=f.name != "Test")
        body += self.closures_for(f)
        main = self.block(f, Ctx(can_return=f.name != "Test"), budget)
        for name, ret, params in f.helpers:    # each helper is called at least once
            args = ", ".join(self.expr(f, p, 1) for p in params)
            call = ("%s(%s);" % (name, args)) if ret is None else "trace(%s, %s(%s));" % (self.tag(), name, args)
            main.stmts.insert(self.r.randint(0, len(main.stmts)), Line(call))
        body += main.stmts
        if f.name == "Test":
            body.append(self.trace_vars(f))
            body.append(Line('trace("end");', protected=True))
        else:
            if self.chance(0.5):
                body.append(self.trace_vars(f, 3))
            if f.ret:
                body.append(Line("return %s;" % self.expr(f, f.ret)))
        return Compound(["", head, Block(body), "}"], protected=f.name == "Test")

    def program(self):
        n = self.n_helpers if self.n_helpers is not None else self.r.randint(1, 3)
        helpers = []
        for i in range(n):
            ret = self.pick(["int", "String", "int", "Number", "Boolean", None])
            params = self.r.sample(["int", "String", "int", "Boolean"], self.r.randint(1, 2))
            helpers.append(("h%d" % i, ret, params))
        members = []
        methods = []
        for name, ret, params in helpers:
            f = Func(name, ret)
            names = []
            for t in params:
                p = self.uid("p")
                f.vars[t].append(p)
                names.append("%s:%s" % (p, t))
            static = "static " if self.chance(0.3) else ""
            head = "private %sfunction %s(%s):%s {" % (static, name, ", ".join(names), ret or "void")
            methods.append(self.method(f, head, [], max(3, self.size // 3), self.r.randint(8, 16)))
        ctor = Func("Test")
        ctor.helpers = helpers
        members.append(self.method(ctor, "public function Test() {", [], self.size, self.r.randint(30, 60)))
        members += methods
        header = ["// random program, seed %d (tests/random/gen_source.py)" % self.seed,
                  "package {", INDENT + "import flash.display.Sprite;", "",
                  INDENT + "public class Test extends Sprite {"]
        footer = [INDENT + "}", "}"]
        return Program(header, members, footer, self.seed)


def generate(seed, depth=3, size=22, helpers=None):
    return Gen(seed, depth, size, helpers).program()


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--depth", type=int, default=3)
    ap.add_argument("--size", type=int, default=22)
    ap.add_argument("--helpers", type=int)
    ap.add_argument("outdir")
    args = ap.parse_args()
    os.makedirs(args.outdir, exist_ok=True)
    text = generate(args.seed, args.depth, args.size, args.helpers).render()
    with open(os.path.join(args.outdir, "Test.as"), "w") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
