package cards {
    public final class Suit {
        private static var _all:Array = [];
        public static const CLUBS:Suit = new Suit("clubs", 0, false);
        public static const DIAMONDS:Suit = new Suit("diamonds", 1, true);
        public static const HEARTS:Suit = new Suit("hearts", 2, true);
        public static const SPADES:Suit = new Suit("spades", 3, false);
        public static const COUNT:int = _all.length;

        public var name:String;
        public var ordinal:int;
        public var red:Boolean;

        public function Suit(name:String, ordinal:int, red:Boolean) {
            this.name = name;
            this.ordinal = ordinal;
            this.red = red;
            _all.push(this);
        }

        public static function get all():Array {
            return _all.concat();
        }

        public static function byName(name:String):Suit {
            for each (var s:Suit in _all) {
                if (s.name == name) {
                    return s;
                }
            }
            return null;
        }

        public function next():Suit {
            return _all[(ordinal + 1) % _all.length];
        }

        public function toString():String {
            return name.charAt(0).toUpperCase() + name.substr(1);
        }
    }
}
