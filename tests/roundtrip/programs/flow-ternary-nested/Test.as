// Nested ?: expressions, ?: as a condition, as an argument, as a return value and inside string building.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        private var mode:uint = 2;
        private static var hits:int = 0;

        public function Test() {
            var out:Array = [];
            for (var i:int = -2; i <= 3; i++) {
                out.push(sign(i) + "/" + size(i));
            }
            trace(out.join(" "));
            var x:Number = 4.5;
            if (x > 4 ? x < 5 : x > 10) trace("in band");
            if ((mode == 1 ? false : mode == 2 ? true : false)) trace("mode two");
            while ((hits < 3 ? bump() : false)) {}
            trace("hits " + hits);
            trace(pad(mode > 1 ? "wide" : "narrow", mode == 0 ? 1 : mode * 3));
            var t:* = x > 100 ? "big" : x > 4 ? x > 4.4 ? int(x) : "mid" : null;
            trace(t + " " + (t is int));
            var obj:Object = mode ? {k: mode} : null;
            trace((obj ? obj.k : -1) + " " + (obj == null ? "null" : "set"));
            var b:Boolean = hits > 2;
            var v:int = (b ? bump() : false) ? 10 : 20;
            trace(v + " " + hits);
            trace(choose(true, false) + choose(false, true) + choose(false, false) + choose(true, true));
        }

        private function sign(n:int):int {
            return n > 0 ? 1 : n < 0 ? -1 : 0;
        }

        private function size(n:int):String {
            return n == 0 ? "zero" : (n > 0 ? (n > 2 ? "many" : "few") : "neg");
        }

        private function bump():Boolean {
            hits++;
            return true;
        }

        private function pad(s:String, n:int):String {
            return n > s.length ? pad(s + ".", n) : s;
        }

        private function choose(a:Boolean, b:Boolean):String {
            return a ? b ? "T" : "a" : b ? "b" : "-";
        }
    }
}
