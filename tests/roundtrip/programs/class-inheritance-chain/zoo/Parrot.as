package zoo {
    public class Parrot extends Bird {
        public static const KIND:String = "parrot";
        private var words:Array = ["hello"];

        public function Parrot(name:String, word:String) {
            super(name + "!");
            words.push(word);
            Animal.log.push("Parrot:" + words.length);
        }

        override public function sound():String {
            return words.join("/") + "+" + super.sound();
        }

        override public function info():String {
            return "P(" + super.info() + ")";
        }
    }
}
