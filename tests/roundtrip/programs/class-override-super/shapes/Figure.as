package shapes {
    public class Figure {
        protected var _name:String;
        public var steps:Array = [];

        public function Figure(name:String, sides:int = 0) {
            _name = name;
            steps.push("Figure(" + name + "," + sides + ")");
        }

        public function get name():String {
            return _name;
        }

        public function area():Number {
            return 0;
        }

        public function describe(prefix:String = "-"):String {
            return prefix + " " + name + " area " + area();
        }
    }
}
