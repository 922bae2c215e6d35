// Static getters and setters used with +=, ++ and -- from another class and from inside their own class.
package {
    import flash.display.Sprite;
    import app.Settings;

    public class Test extends Sprite {
        private static var _local:int = 10;

        private static function get local():int {
            return _local;
        }

        private static function set local(v:int):void {
            _local = v * 2;
        }

        public function Test() {
            Settings.volume += 0.25;
            trace("volume", Settings.volume, Settings.changes);
            Settings.volume += 1;
            trace("clamped", Settings.volume);
            Settings.hits++;
            Settings.hits++;
            var old:uint = Settings.hits--;
            trace("hits", old, Settings.hits, Settings.changes);
            trace("bump", Settings.bump(), Settings.bump());
            Settings.tag = "T";
            Settings.tag += "!";
            trace("tag", Settings.tag);
            local++;
            trace("local", local);
            Test.local += 3;
            trace("local +=", Test.local);
            var sum:int = 0;
            while (Settings.hits < 6) {
                sum += Settings.bump();
            }
            trace("sum", sum, Settings.changes);
        }
    }
}
