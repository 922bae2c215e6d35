package calls {
    public class LoudChild extends Loud {
        public function LoudChild(name:String) {
            super(name + "!");
            spoken.push("child ready");
        }
        override public function speak(s:String):String {
            super.speak(s);
            super.speak(s + s);
            return "done";
        }
    }
}
