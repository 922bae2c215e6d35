// The logical assignments ||= and &&= on locals, members, statics and object slots, where the right side runs only when needed.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        private var title:String;
        private var enabled:Boolean = true;
        private static var cache:Object;
        private var calls:int = 0;

        public function Test() {
            var a:* = 0;
            a ||= make("a");
            var b:* = "kept";
            b ||= make("b");
            trace(a + " " + b + " calls " + calls);
            var c:* = 5;
            c &&= make("c");
            var d:* = null;
            d &&= make("d");
            trace(c + " " + d + " calls " + calls);
            title ||= "untitled";
            title ||= make("never");
            trace(title + " calls " + calls);
            enabled &&= calls > 5;
            trace("enabled " + enabled);
            Test.cache ||= {hits: 0};
            Test.cache.hits++;
            Test.cache ||= make("x");
            trace("cache hits " + Test.cache.hits + " calls " + calls);
            var opts:Object = {size: 0, name: "n"};
            opts.size ||= 12;
            opts.name &&= opts.name.toUpperCase();
            opts.missing ||= "dflt";
            trace(opts.size + " " + opts.name + " " + opts.missing);
            var arr:Array = [0, 1, null, "s"];
            for (var i:int = 0; i < arr.length; i++) arr[i] ||= "f" + i;
            trace(arr.join(","));
            var n:int = 0;
            for (var k:int = 0; k < 4; k++) {
                var flag:Boolean = k % 2 == 0;
                flag ||= bump();
                if (flag) n++;
            }
            trace("n " + n + " calls " + calls);
        }

        private function make(tag:String):String {
            calls++;
            return "made-" + tag;
        }

        private function bump():Boolean {
            calls++;
            return calls > 4;
        }
    }
}
