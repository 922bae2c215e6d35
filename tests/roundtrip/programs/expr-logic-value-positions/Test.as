// && , || and ?: as values in every place a value goes: arguments, literal fields, returns, stores, operands, nested inside one another.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        private var seen:Array = [];
        private var opts:Object = {size: 0, name: "", deep: {on: true}};
        private static var shared:String;

        public function Test() {
            var a:* = null;
            var b:int = 3;
            var o:Object = {first: a || "none", second: b && b * 2, third: a ? a.x : b > 2 ? "big" : "small"};
            trace(o.first, o.second, o.third);
            var list:Array = [a || b, b || a, a && b, (a || 0) + 1, b > 1 && b < 5];
            trace(list.join(","));
            trace(pick(a) || pick(b), pick(b) && pick(a), seen.join(""));
            shared = opts.name || (opts.size ? "sized" : "plain");
            trace(shared, describe(null), describe(opts), describe({}));
            var n:int = (opts.size || 10) * (b && 2) + (a ? 1 : 0);
            trace(n, String(opts.deep && opts.deep.on), typeof (a && a.y));
            var label:String = "v=" + (b > 2 ? "x" : "y") + (a || "-") + (opts.name && "named");
            trace(label);
            var flags:Array = [];
            for (var i:int = 0; i < 4; i++) {
                flags.push((i & 1) && (i & 2) || (i ? -i : "zero"));
            }
            trace(flags.join(" "));
            trace(both(true, false), both(false, true), either(0, ""), either(0, "y"));
            var k:* = (a || opts).size ? "has" : (opts.deep || {}).on;
            trace(k, !(a || b), !!(a && b));
        }

        private function pick(v:*):* {
            seen.push(v === null ? "n" : String(v));
            return v;
        }

        private function describe(x:Object):String {
            return x && x.name !== undefined ? "named:" + (x.name || "empty") : x ? "object" : "nothing";
        }

        private function both(p:Boolean, q:Boolean):Boolean {
            return p && q || !p && !q;
        }

        private function either(p:*, q:*):* {
            return p || q || "neither";
        }
    }
}
