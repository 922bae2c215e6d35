// Package-level functions in their own files (default arguments, rest parameters, recursion, calling each other across packages), used from Test.
package {
    import flash.display.Sprite;
    import util.clamp;
    import util.sumAll;
    import text.pad;
    import text.fib;

    public class Test extends Sprite {
        public function Test() {
            trace("clamp", clamp(1.5), clamp(-2), clamp(0.25), clamp(50, 0, 10), clamp(-5, -3));
            trace("sumAll", sumAll(1), sumAll(1, 2, 3), sumAll(0, 100, -100, 5));
            trace("pad", "[" + pad("7", 3, "0") + "]", "[" + pad("abc", 5) + "]", "[" + pad("long", 2) + "]");
            var row:Array = [];
            for (var i:uint = 0; i < 10; i++) {
                row.push(fib(i));
            }
            trace("fib", row.join(","));
            var f:Function = clamp;
            trace("as value", f(9, 1, 3), f.length, [3, -1, 0.5].map(function (v:Number, ..._):Number {
                return clamp(v);
            }).join(","));
            trace("qualified", util.clamp(2, 0, 1.5), text.pad("x", 2, "-"));
            var widths:Array = [1, 4, 6];
            for each (var w:int in widths) {
                trace("w" + w, pad(String(fib(w)), w, "."));
            }
        }
    }
}
