// switch on strings and on computed values (expressions, calls, Booleans), and cases whose labels are expressions.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        private static const RED:String = "red";
        private static const LIMIT:int = 10;
        private var calls:int = 0;

        public function Test() {
            var words:Array = ["red", "GREEN", "blue", "Red", "", "violet"];
            for each (var w:String in words) trace("'" + w + "' " + colour(w));
            var out:Array = [];
            for (var n:int = 0; n < 25; n += 4) {
                switch (n % 3 + int(n / 10)) {
                    case 0: out.push("a"); break;
                    case 1: out.push("b"); break;
                    case 4: out.push("c"); break;
                    default: out.push("-" + (n % 3 + n / 10));
                }
            }
            trace(out.join(" "));
            var t:Array = [];
            for (var x:int = 0; x < 15; x += 3) {
                switch (true) {
                    case x < 3: t.push("small"); break;
                    case x < LIMIT: t.push("mid"); break;
                    default: t.push("big");
                }
            }
            trace(t.join(","));
            switch (next()) {
                case next(): trace("matched second"); break;
                case next(): trace("matched third"); break;
                default: trace("no match");
            }
            trace("calls " + calls);
            var key:String = "b";
            switch (key + key.length) {
                case "a1": trace("a1"); break;
                case "b" + 1: trace("b1 via expression"); break;
            }
        }

        private function colour(s:String):String {
            switch (s.toLowerCase()) {
                case RED:
                    return "warm";
                case "green":
                case "blue":
                    return "cool";
                case "":
                    return "empty";
            }
            return "unknown";
        }

        private function next():int {
            calls++;
            return calls > 2 ? 1 : calls;
        }
    }
}
