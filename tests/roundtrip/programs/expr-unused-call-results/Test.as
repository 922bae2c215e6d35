// Calls whose results are dropped: methods, statics, function values, super calls and constructors whose object is discarded.
package {
    import flash.display.Sprite;
    import calls.Counter;
    import calls.Loud;
    import calls.LoudChild;

    public class Test extends Sprite {
        private var log:Array = [];

        public function Test() {
            var c:Counter = new Counter();
            c.bump(2);
            c.bump(3);
            trace("after bumps", c.total);
            Counter.staticBump();
            Counter.staticBump();
            trace("static", Counter.hits);
            var f:Function = c.bump;
            f(10);
            var g:Function = function(s:String):String { log.push(s); return s.toUpperCase(); };
            g("a");
            g.call(null, "b");
            g.apply(null, ["c"]);
            trace("fn values", c.total, log.join(","));
            new Loud("first");
            new Loud("second");
            trace("constructed", Loud.made);
            var sub:LoudChild = new LoudChild("kid");
            sub.speak("x");
            trace("child", Loud.spoken.join("|"));
            record("r1");
            this.record("r2");
            for (var i:int = 0; i < 4; i++) {
                if (i != 1) c.bump(i);
                else record("skip" + i);
            }
            trace("loop", c.total, log.join(","));
            var arr:Array = [1, 2, 3];
            arr.push(4);
            arr.reverse();
            trace("array", arr);
            var box:Object = {n: 0, inc: function():int { return ++this.n; }};
            box.inc();
            box.inc();
            trace("object method", box.n);
        }

        private function record(s:String):int {
            log.push(s);
            return log.length;
        }
    }
}
