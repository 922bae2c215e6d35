package units {
    public class Unit {
        public static var total:int = 0;
        public static const FACTOR:Number = 1.5;
        protected static var registry:Array = [];
        public var name:String;

        public function Unit(name:String) {
            this.name = name;
            total++;
            registry.push(name);
        }

        public static function describe():String {
            return "units:" + total + ":" + registry.join("/");
        }

        public function scaled(v:Number):Number {
            return v * FACTOR + Unit.total;
        }
    }
}
