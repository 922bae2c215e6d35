// Statements in a class body (static initialisation) that loop, branch, call and fill statics before the constructor runs.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        private static var registry:Object = {};
        private static var order:Array = [];
        private static var i:int;
        private static var total:Number = 0;
        private static var log:String = "";
        public static const LIMIT:int = 4;

        {
            for (i = 0; i < LIMIT; i++) {
                registry["k" + i] = i * 3;
                order.push("k" + i);
                if (i % 2 == 0) {
                    total += i * 1.5;
                } else {
                    log += "odd" + i + ";";
                }
            }
            if (order.length > 3) {
                order.reverse();
            }
            register("extra", 99);
            trace("static block done", i, total);
        }

        trace("second static statement", order.length);

        private static function register(name:String, value:int):void {
            registry[name] = value;
            order.unshift(name);
        }

        private static var afterBlock:String = "after:" + order[0];

        public function Test() {
            trace("constructor");
            trace("order", order.join(","));
            trace("log", log);
            trace("total", total, "i", i);
            trace("afterBlock", afterBlock);
            var keys:Array = [];
            for (var k:String in registry) {
                keys.push(k + "=" + registry[k]);
            }
            keys.sort();
            trace("registry", keys.join(" "));
            register("late", -1);
            trace("order first", order[0], order.length);
        }
    }
}
