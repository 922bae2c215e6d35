// Static variables and constants initialised from literals, expressions, calls, other statics, arrays and objects.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        public static const BASE:int = 12;
        public static const SCALE:Number = 2.5;
        public static const LABEL:String = "cfg";
        public static const FLAGS:uint = 0xF0 | 0x0F;
        public static const SCALED:Number = BASE * SCALE + 1;
        public static var counter:int = BASE - 2;
        public static var greeting:String = LABEL + "-" + BASE;
        public static var squares:Array = makeSquares(5);
        public static var table:Object = {name: LABEL, size: BASE, tags: ["a", "b"]};
        public static var enabled:Boolean = BASE > 10 && SCALE < 3;
        public static var maxVal:Number = Math.max(BASE, SCALED, 7);
        public static var nothing:Object;
        public static var untypedDefault:*;
        public static var intDefault:int;
        public static var numDefault:Number;
        private static var calls:int = 0;
        private static const PAIR:Array = [BASE, counter];

        private static function makeSquares(n:int):Array {
            calls++;
            var out:Array = [];
            for (var i:int = 1; i <= n; i++) {
                out.push(i * i);
            }
            return out;
        }

        public function Test() {
            trace("consts", BASE, SCALE, LABEL, FLAGS, SCALED);
            trace("counter", counter, "greeting", greeting);
            trace("squares", squares.join(","), "calls", calls);
            trace("table", table.name, table.size, table.tags.length, table.tags[1]);
            trace("enabled", enabled, "max", maxVal);
            trace("defaults", nothing, untypedDefault, intDefault, numDefault);
            trace("pair", PAIR.join("/"));
            counter += 5;
            Test.counter++;
            trace("counter now", counter, Test.counter);
            squares.push(counter);
            trace("squares len", squares.length, squares[squares.length - 1]);
            var keys:Array = [];
            for (var k:String in table) {
                keys.push(k);
            }
            keys.sort();
            trace("keys", keys.join(","));
        }
    }
}
