// Closures created inside loops capture the loop variable (shared, one activation) or a per-iteration copy made by a helper.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        private var handlers:Array = [];

        public function Test() {
            var shared:Array = [];
            for (var i:int = 0; i < 3; i++) {
                shared.push(function():int { return i * 10; });
            }
            trace("shared " + shared[0]() + " " + shared[1]() + " " + shared[2]());
            var copies:Array = [];
            for (var j:int = 0; j < 3; j++) {
                copies.push(makeGetter(j));
            }
            trace("copies " + copies[0]() + " " + copies[1]() + " " + copies[2]());
            for each (var name:String in ["a", "b", "c"]) {
                if (name == "b") continue;
                handlers.push(function(x:int):String { return name + x; });
            }
            trace("names " + handlers[0](1) + " " + handlers[1](2));
            var count:int = 0;
            var inc:Function = function():void { count++; };
            var k:int = 0;
            while (k < 5) {
                if (k % 2 == 0) inc();
                k++;
            }
            trace("count " + count + " k " + k);
            var fns:Vector.<Function> = new Vector.<Function>();
            var base:int = 100;
            for (var m:int = 0; m < 4; m++) {
                if (m == 2) break;
                var local:int = m + base;
                fns.push(function():String { return local + "/" + m; });
            }
            base = 0;
            trace("fns " + fns[0]() + " " + fns[1]());
            var total:int = 0;
            var list:Array = [3, 4, 5];
            list.forEach(function(v:int, idx:int, arr:Array):void {
                if (v == 4) return;
                total += v * idx;
            });
            trace("total " + total);
        }

        private function makeGetter(n:int):Function {
            return function():int { return n * 10; };
        }
    }
}
