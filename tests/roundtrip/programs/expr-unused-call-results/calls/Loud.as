package calls {
    public class Loud {
        public static var made:int = 0;
        public static var spoken:Array = [];
        public var name:String;
        public function Loud(name:String) { this.name = name; made++; spoken.push("new " + name); }
        public function speak(s:String):String { spoken.push(name + ":" + s); return s; }
    }
}
