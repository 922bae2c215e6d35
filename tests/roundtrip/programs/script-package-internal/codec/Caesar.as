package codec {
    public class Caesar {
        private var key:int;

        public function Caesar(key:int) {
            this.key = key;
        }

        public function encode(s:String):String {
            var out:String = "";
            for (var i:int = 0; i < s.length; i++) {
                out += shiftChar(s.charAt(i), key);
            }
            return out;
        }

        public function decode(s:String):String {
            return new Caesar(-key).encode(s);
        }

        public static function get skipped():int {
            return uses;
        }

        public static function letters():int {
            return alphabet.length;
        }
    }
}
