// Special numeric constants and literals: NaN, Infinity, -0, large uint, big and tiny doubles, hex and exponent forms.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        private static const BIG_U:uint = 0xFFFFFFFF;
        private static const HALF_U:uint = 2147483648;
        private static const HUGE:Number = 1.7976931348623157e308;
        private static const TINY:Number = 5e-324;
        private var negZero:Number = -0;

        public function Test() {
            trace("uint consts", BIG_U, HALF_U, BIG_U - HALF_U, BIG_U.toString(16), HALF_U >> 0);
            trace("doubles", HUGE, TINY, HUGE * 2, -HUGE * 2, TINY / 2, TINY > 0);
            trace("negative zero", negZero, 1 / negZero, 1 / -negZero, Math.atan2(-0, -1) < 0, negZero == 0);
            var nz:Number = -0.0;
            var nzi:int = -0;
            trace("zero kinds", 1 / nz, 1 / nzi, 1 / (nz * 1), 1 / -nz);
            var hex:int = 0x7FFFFFFF;
            var hexNeg:int = 0x80000000;
            var hexBig:Number = 0x100000000;
            trace("hex", hex, hexNeg, hexBig, 0xff, 0XAB, 0x0);
            trace("exponents", 1e3, 1.5E-3, 2e+2, .5, 5., 123e-2, 1e-7, 1e20, 1e21);
            var values:Array = [NaN, Infinity, -Infinity, 0, -0, 1e-10];
            var out:Array = [];
            for each (var v:Number in values) {
                out.push(isFinite(v) ? (v == 0 ? "zero" : "finite") : (isNaN(v) ? "nan" : "inf"));
            }
            trace("classify", out);
            trace("nan to int", int(NaN), uint(NaN), int(Infinity), uint(-Infinity), int(1e10), uint(1e10));
            trace("infinity math", Infinity * 0, Infinity / Infinity, 1 / 0, -1 / 0, 0 / 0, Infinity % 2, 5 % Infinity);
            var inf:Number = Number.POSITIVE_INFINITY;
            var ninf:Number = Number.NEGATIVE_INFINITY;
            trace("constants", inf == Infinity, ninf == -Infinity, Number.NaN, Math.max(NaN, 1), Math.min(-0, 0));
            var precise:Number = 9007199254740993;
            trace("precision", precise, 9007199254740992 + 1, 0.1 + 0.7, 4.35 * 100, 1.005 * 1000);
            trace("strings of numbers", String(-0), (-0).toString(), (1e21).toString(), (255).toString(36), (-255).toString(2));
            var u2:uint = 3000000000;
            var sum:Number = u2 + u2;
            trace("uint arithmetic", u2, sum, uint(sum), u2 * 2 > 0, int(u2));
        }
    }
}
