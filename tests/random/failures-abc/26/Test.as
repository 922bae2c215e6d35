package 
{
	import flash.display.*;

	public class Test extends Sprite
	{
		public var state:int;

		public function Test()
		{
			super();
			try
			{
				trace("r0 " + m0(-3));
			}
			catch(e:*)
			{
				trace("x0 " + e);
			}
			trace("end");
		}

		public function m0(param1:int) : int
		{
			var _loc_2:int = 10 + param1;
			var _loc_3:int = -1;
			var _loc_4:int = 11;
			trace((("m0 b0 " + _loc_2) + " ") + _loc_3);
			_loc_3 = _loc_3 + 0;
			_loc_2 = _loc_2 ^ 14;
			_loc_2 = _loc_3;
			_loc_4--;
			if(_loc_4 > 0)
			{
				trace((("m0 b1 " + _loc_2) + " ") + _loc_3);
				_loc_3 = (_loc_3 * 3) % 101;
				_loc_2++;
			}
			trace((("m0 fuel " + _loc_2) + " ") + _loc_3);
			return _loc_2;
		}
	}
}
