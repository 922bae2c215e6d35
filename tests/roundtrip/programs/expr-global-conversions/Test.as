// Reads of global functions and Math members used as values: Math.max, int(), uint(), String(), Number(), Boolean(), parseInt.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        public function Test() {
            var a:Number = 3.75;
            var s:String = "42.9";
            var items:Array = [5, -2, 17, 8];
            trace("max", Math.max(1, 9, 4), Math.min(a, 2), Math.max.apply(null, items));
            trace("int", int(a), int(-a), int(s), int("0x1F"), int("junk"));
            trace("uint", uint(-1), uint(a * 2), uint("300"));
            trace("Number", Number(s), Number(""), Number("  12  "), Number(true), Number(null), Number(undefined));
            trace("String", String(a), String(null), String(undefined), String(false), String(items));
            trace("Boolean", Boolean(0), Boolean(""), Boolean("0"), Boolean(NaN), Boolean(items));
            trace("parse", parseInt("101", 2), parseInt("ff", 16), parseFloat("3.5e2px"), isNaN(Number("x")), isFinite(1 / 0));
            var total:int = 0;
            for each (var v:* in ["7", 2.9, true, "x", null]) {
                total += int(v);
            }
            trace("sum of ints", total);
            var round:Function = Math.round;
            trace("math values", round(2.5), Math.floor(-2.5), Math.ceil(-2.5), Math.abs(-0.25), Math.pow(2, 10), Math.sqrt(81));
            trace("constants", Math.PI.toFixed(4), Math.E > 2.7, int.MAX_VALUE, int.MIN_VALUE, uint.MAX_VALUE, Number.MAX_VALUE > 1e308);
            var n:Number = Number(int(s) + uint(a));
            trace("nested", n, String(int(Number(s) * 10)), int(String(a).charAt(0)) + 1);
            trace("toString", (255).toString(16), (7).toString(2), (1234.5678).toFixed(2), (0.000123).toExponential(1), (123.456).toPrecision(4));
        }
    }
}
