package zoo {
    public class Animal {
        public static var log:Array = [];
        public static const KIND:String = "animal";
        protected var legs:int = 4;
        public var name:String;

        public function Animal(name:String) {
            this.name = name;
            log.push("Animal:" + sound());
        }

        public function sound():String {
            return "...";
        }

        public function info():String {
            return name + " " + legs + " " + sound();
        }
    }
}
