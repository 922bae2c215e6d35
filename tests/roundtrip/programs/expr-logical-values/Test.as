// Logical && and || used as values (returning operands, not booleans), defaults with ||, guards with &&, and short-circuit side effects.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        private var calls:Array = [];
        private var cfg:Object = {name: "", size: 0, theme: "dark"};

        public function Test() {
            trace("or values", 0 || "a", "" || null, null || 0, "x" || "y", NaN || undefined);
            trace("and values", 1 && "b", 0 && "c", "s" && null, null && fail(), [] && 5);
            var name:String = cfg.name || "anonymous";
            var size:int = cfg.size || 12;
            var theme:String = cfg.theme || "light";
            trace("defaults", name, size, theme);
            var o:Object = {inner: {value: 7}};
            var deep:* = o && o.inner && o.inner.value;
            var missing:* = o && o.other && o.other.value;
            trace("guards", deep, missing);
            var r1:Boolean = mark("a", false) && mark("b", true);
            var r2:Boolean = mark("c", true) || mark("d", true);
            var r3:* = mark("e", false) || mark("f", false) || mark("g", true);
            trace("short circuit", r1, r2, r3, calls.join(""));
            var count:int = 0;
            var items:Array = [3, 0, null, "z", 8];
            for each (var it:* in items) {
                var v:* = it && it > 2 && it;
                if (v || it === 0) count++;
                calls.push(String(v));
            }
            trace("loop", count, calls.slice(7).join(","));
            var mixed:* = (0 || "") && "never";
            var mixed2:* = (1 && 0) || (2 && 3);
            trace("nested", mixed === "", mixed2);
            var cache:Object = null;
            cache = cache || {};
            cache.hits = (cache.hits || 0) + 1;
            cache.hits = (cache.hits || 0) + 1;
            trace("lazy init", cache.hits);
            var flag:Boolean = calls.length > 3 && calls[0] == "a" || false;
            trace("mixed precedence", flag, true || false && false, (true || false) && false);
            var n:int = 5;
            var s:* = n > 3 && "big" || "small";
            var t:* = n > 9 && "big" || "small";
            trace("and-or as ternary", s, t);
        }

        private function mark(tag:String, result:Boolean):Boolean {
            calls.push(tag);
            return result;
        }

        private function fail():String {
            calls.push("FAIL");
            return "fail";
        }
    }
}
