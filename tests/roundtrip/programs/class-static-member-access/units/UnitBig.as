package units {
    public class UnitBig extends Unit {
        public static var total:int = 1000;
        public static var name:String = "static-name";

        public function UnitBig(name:String) {
            super(name.toUpperCase());
            total += 10;
            Unit.total += 100;
        }

        public function report():String {
            return this.name + " " + name + " " + UnitBig.name + " " + total + " " + Unit.total + " " + FACTOR + " " + registry.length;
        }

        public static function staticReport():String {
            return name + " " + total + " " + describe();
        }
    }
}
