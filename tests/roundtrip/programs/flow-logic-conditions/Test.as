// && / || / ! as branch and loop conditions: nested, negated, with side-effecting calls that short-circuit must skip.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        private var calls:String = "";
        private var limit:int = 3;

        public function Test() {
            for (var i:int = 0; i < 4; i++) {
                calls = "";
                var r:String = "";
                if (check("a", i > 0) && check("b", i < 3)) r += "AB ";
                if (check("c", i == 1) || check("d", i == 2) && check("e", true)) r += "CDE ";
                if (!(check("f", i % 2 == 0) && !check("g", i > 1))) r += "FG ";
                if (!check("h", i != 3) || (check("k", i > 0) && (check("m", i < 2) || check("n", false)))) r += "HKMN";
                trace(i + ": " + r + " [" + calls + "]");
            }
            calls = "";
            var n:int = 0;
            while (n < 10 && check("w", n * n < 20)) n++;
            trace("while stop " + n + " " + calls.length);
            var s:String = "abc";
            if (s != null && s.length > 2 && s.charAt(0) == "a") trace("guard ok");
            var nul:String = null;
            if (nul == null || nul.length == 0) trace("null guard ok");
            var t:Boolean = !(limit > 2) || limit < 5;
            trace("t " + t + " " + (!t || !!limit));
            var count:int = 0;
            for (var j:int = 0; j < 6; j++) {
                if (j == 1 || j == 4 || (j > 2 && !(j & 1))) continue;
                if (!(j < 5 && j >= 0)) break;
                count += j;
            }
            trace("count " + count);
        }

        private function check(tag:String, v:Boolean):Boolean {
            calls += tag;
            return v;
        }
    }
}
