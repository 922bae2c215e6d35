package app {
    public class Settings {
        private static var _volume:Number = 0.5;
        private static var _hits:uint = 0;
        private static var _tag:String = "s";
        public static var changes:int = 0;

        public static function get volume():Number {
            return _volume;
        }

        public static function set volume(v:Number):void {
            changes++;
            _volume = Math.min(1, Math.max(0, v));
        }

        public static function get hits():uint {
            return _hits;
        }

        public static function set hits(v:uint):void {
            changes++;
            _hits = v;
        }

        public static function get tag():String {
            return _tag + ":" + changes;
        }

        public static function set tag(v:String):void {
            _tag = v;
        }

        public static function bump():uint {
            return ++hits;
        }
    }
}
