// Package-level variables and constants in their own files, with computed initial values, read and written from Test and from a package function.
package {
    import flash.display.Sprite;
    import config.VERSION;
    import config.MAX_ITEMS;
    import config.defaults;
    import config.hitCount;
    import config.recordHit;

    public class Test extends Sprite {
        public function Test() {
            trace("consts", VERSION, MAX_ITEMS, MAX_ITEMS / 3);
            trace("defaults", defaults.theme, defaults.size, defaults.tags.join("+"));
            trace("hitCount", hitCount);
            hitCount++;
            hitCount += 10;
            trace("after ++ and +=", hitCount);
            trace("recordHit", recordHit(), recordHit(5), hitCount);
            defaults.theme = "light";
            defaults.extra = hitCount > 100;
            trace("mutated", config.defaults.theme, defaults.extra);
            var total:int = 0;
            for (var i:int = 0; i < MAX_ITEMS; i++) {
                if (i % 3 == 0) {
                    total += recordHit(i);
                }
            }
            trace("loop", total, config.hitCount);
            config.hitCount = -1;
            trace("qualified set", hitCount, recordHit(2));
            var before:Object = defaults;
            defaults = {theme: "none"};
            trace("replaced", before.theme, defaults.theme, defaults.size);
        }
    }
}
