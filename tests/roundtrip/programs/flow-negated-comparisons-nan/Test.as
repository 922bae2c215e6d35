// Negated comparisons in branches and loops with NaN operands, where !(a < b) differs from a >= b.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        private var limit:Number = NaN;
        private static var zero:Number = 0;

        public function Test() {
            var values:Array = [1, 5, NaN];
            for each (var a:Number in values) {
                var r:String = "";
                if (!(a < 3)) r += "A"; else r += "a";
                if (a >= 3) r += "B"; else r += "b";
                if (!(a > 3)) r += "C"; else r += "c";
                if (a <= 3) r += "D"; else r += "d";
                if (!(a == a)) r += "E";
                if (!(a <= 3) && !(a > 3)) r += "F";
                trace(a + " " + r);
            }
            var n:int = 0;
            while (!(limit > n) && n < 4) n++;
            trace("n " + n);
            var m:int = 0;
            while (m < limit || m < 2) m++;
            trace("m " + m);
            var q:Number = zero / zero;
            var flags:Array = [q < 1, q > 1, !(q < 1), !(q >= 1), q != q, !(q != q)];
            trace(flags.join(","));
            var s:String = "b";
            if (!(s < "a")) trace("string not less");
            if (!(undefined < 1)) trace("undefined not less");
            var cnt:int = 0;
            for (var x:Number = 0; !(x >= 3); x += 1) cnt++;
            trace("cnt " + cnt);
            trace(cmp(2, 3) + cmp(3, 2) + cmp(NaN, 1) + cmp(4, 4));
        }

        private function cmp(x:Number, y:Number):String {
            if (!(x < y)) {
                if (!(x > y)) {
                    if (x == y) return "=";
                    return "?";
                }
                return ">";
            }
            return "<";
        }
    }
}
