// A lazily created singleton behind a static getter, guarded against direct construction, with chained calls and disposal.
package {
    import flash.display.Sprite;
    import core.Registry;

    public class Test extends Sprite {
        public function Test() {
            trace("before", Registry.creations);
            var r:Registry = Registry.instance;
            r.put("a", 1).put("b", "two").put("a", 3);
            trace("same", r == Registry.instance, Registry.instance === Registry.instance, Registry.creations);
            trace("values", Registry.instance.get("a"), r.get("b"), r.get("c"), r.get("c", -1), r.count);
            try {
                new Registry();
                trace("constructed directly");
            } catch (e:Error) {
                trace("guard", e.errorID, e.message);
            }
            fill();
            trace("after fill", Registry.instance.count, Registry.instance.get("k2"));
            Registry.dispose();
            var fresh:Registry = Registry.instance;
            trace("fresh", fresh == r, fresh.count, Registry.creations, r.count);
        }

        private function fill():void {
            for (var i:int = 0; i < 4; i++) {
                Registry.instance.put("k" + i, i * i);
            }
        }
    }
}
