package core {
    public class Registry {
        private static var _instance:Registry;
        private static var allowed:Boolean = false;
        public static var creations:int = 0;
        private var entries:Object = {};
        private var _count:int;

        public function Registry() {
            if (!allowed) {
                throw new Error("use Registry.instance", 9001);
            }
            creations++;
        }

        public static function get instance():Registry {
            if (_instance == null) {
                allowed = true;
                _instance = new Registry();
                allowed = false;
            }
            return _instance;
        }

        public static function dispose():void {
            _instance = null;
        }

        public function put(key:String, value:*):Registry {
            if (!(key in entries)) {
                _count++;
            }
            entries[key] = value;
            return this;
        }

        public function get(key:String, fallback:* = null):* {
            return key in entries ? entries[key] : fallback;
        }

        public function get count():int {
            return _count;
        }
    }
}
